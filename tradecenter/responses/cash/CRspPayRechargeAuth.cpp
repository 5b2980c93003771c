/*
 * Ignores the reply's data; the reset names no member to keep.
 */
#include "CRspPayRechargeAuth.h"

void CRspPayRechargeAuth::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspPayRechargeAuth::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
