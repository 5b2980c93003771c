/*
 * Leaves the data object unread; this reply adds no values from it.
 */
#include "CRspIsOpenIB.h"

void CRspIsOpenIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspIsOpenIB::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
