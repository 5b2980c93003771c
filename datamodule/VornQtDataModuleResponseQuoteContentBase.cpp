/*
 * Provides the default members of the content record base, whose virtual destructor lets a reply
 * delete records of derived types through a base pointer.
 */
#include "VornQtDataModuleResponseQuoteContentBase.h"

namespace Tavrel::DataModuleQt {

VornQtDataModuleResponseQuoteContentBase::VornQtDataModuleResponseQuoteContentBase() = default;
VornQtDataModuleResponseQuoteContentBase::VornQtDataModuleResponseQuoteContentBase(
    const VornQtDataModuleResponseQuoteContentBase& other) = default;
VornQtDataModuleResponseQuoteContentBase& VornQtDataModuleResponseQuoteContentBase::operator=(
    const VornQtDataModuleResponseQuoteContentBase& other) = default;
VornQtDataModuleResponseQuoteContentBase::~VornQtDataModuleResponseQuoteContentBase() = default;

QString VornQtDataModuleResponseQuoteContentBase::ToString() const
{
    // A record kind without its own text adds nothing below its position line in the reply's dump.
    return {};
}

} // namespace Tavrel::DataModuleQt
