/*
 * Uses no data from the reply; the reset keeps no member.
 */
#include "CRspIPOCancel.h"

void CRspIPOCancel::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspIPOCancel::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
