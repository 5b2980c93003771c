/*
 * Handles a reply whose data part is ignored, leaving ParseDatainJson empty.
 */
#include "CRspCashIn.h"

void CRspCashIn::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashIn::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
