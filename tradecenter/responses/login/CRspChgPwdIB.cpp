/*
 * Accepts the password-change reply without reading anything from its data object.
 */
#include "CRspChgPwdIB.h"

void CRspChgPwdIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspChgPwdIB::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
