/*
 * Takes nothing from the data part of an amendment reply.
 */
#include "CRspOrderActionUpdate.h"

void CRspOrderActionUpdate::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspOrderActionUpdate::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
