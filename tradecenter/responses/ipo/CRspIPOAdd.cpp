/*
 * Leaves the reply's data unread and keeps no member on reset.
 */
#include "CRspIPOAdd.h"

void CRspIPOAdd::ResetForReply()
{
    ResetKeeping(*this);
}

void CRspIPOAdd::ParseDatainJson(const QJsonObject*, const CHttpRequest*) {}
