/*
 * Supplies the defaults for a data source: the parent goes to QObject, and a source counts as
 * valid unless its subclass overrides the test.
 */
#include "VornQtUIComponentDataSourceBase.h"

VornQtUIComponentDataSourceBase::VornQtUIComponentDataSourceBase(QObject* parent)
    : QObject(parent)
{
}

VornQtUIComponentDataSourceBase::~VornQtUIComponentDataSourceBase() = default;

bool VornQtUIComponentDataSourceBase::IsValid() const
{
    return true;
}
