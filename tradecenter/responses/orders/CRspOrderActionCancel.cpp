/*
 * Takes nothing from the data part of a cancellation reply.
 */
#include "CRspOrderActionCancel.h"

void CRspOrderActionCancel::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspOrderActionCancel::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
