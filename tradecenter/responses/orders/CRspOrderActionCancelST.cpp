/*
 * Takes nothing from the data part of an ST cancellation reply.
 */
#include "CRspOrderActionCancelST.h"

void CRspOrderActionCancelST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspOrderActionCancelST::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
