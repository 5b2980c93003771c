/*
 * Reads nothing from the reply's data and keeps nothing on reset.
 */
#include "CRspInApply.h"

void CRspInApply::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspInApply::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
