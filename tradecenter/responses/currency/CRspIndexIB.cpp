/*
 * Takes nothing from the reply's data; the reset keeps no member.
 */
#include "CRspIndexIB.h"

void CRspIndexIB::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspIndexIB::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
