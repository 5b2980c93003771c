/*
 * Reads nothing from the data object, since this reply has no fields of its own.
 */
#include "CRspReadST.h"

void CRspReadST::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspReadST::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
