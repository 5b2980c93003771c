/*
 * The data object of this reply is deliberately ignored, whatever it holds.
 */
#include "CRspChgPwdST.h"

void CRspChgPwdST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspChgPwdST::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
