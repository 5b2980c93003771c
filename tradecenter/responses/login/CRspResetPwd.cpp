/*
 * No value is taken from the data object of this reply.
 */
#include "CRspResetPwd.h"

void CRspResetPwd::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspResetPwd::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
