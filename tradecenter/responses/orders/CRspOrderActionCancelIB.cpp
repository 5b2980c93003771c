/*
 * Takes nothing from the data part of an IB cancellation reply.
 */
#include "CRspOrderActionCancelIB.h"

void CRspOrderActionCancelIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspOrderActionCancelIB::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
