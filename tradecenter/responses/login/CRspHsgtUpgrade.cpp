/*
 * Nothing in the data object is read, so the parse step is empty.
 */
#include "CRspHsgtUpgrade.h"

void CRspHsgtUpgrade::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspHsgtUpgrade::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
