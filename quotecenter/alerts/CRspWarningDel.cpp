/*
 * Reads nothing from the data object, which may therefore be null.
 */
#include "CRspWarningDel.h"

void CRspWarningDel::ParseDatainJson(const QJsonObject*, const CHttpRequest*)
{
}
