/*
 * Takes no values from the reply data; the parse step is empty.
 */
#include "CRspForgetPwd.h"

void CRspForgetPwd::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspForgetPwd::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
