/*
 * Reads no data fields from the reply and keeps none on reset.
 */
#include "CRspChgPwd.h"

void CRspChgPwd::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspChgPwd::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
