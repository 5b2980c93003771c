/*
 * Supplies construction and destruction; the check comes from derived classes.
 */
#include "CHttpDelegate.h"

CHttpDelegate::CHttpDelegate(QObject* parent) : QObject(parent) {}

CHttpDelegate::~CHttpDelegate() = default;
