/*
 * The check's reply data is ignored; the parse step has nothing to fill.
 */
#include "CRspVerify.h"

void CRspVerify::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspVerify::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
