/*
 * Takes no data fields from the reply; the reset keeps nothing.
 */
#include "CRspCashOut.h"

void CRspCashOut::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspCashOut::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
