/*
 * Handles the reply without looking at its data object or its request.
 */
#include "CRspVerifySms.h"

void CRspVerifySms::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspVerifySms::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
