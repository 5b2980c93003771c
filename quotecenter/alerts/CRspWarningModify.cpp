/*
 * Ignores the data object, so a null one does no harm.
 */
#include "CRspWarningModify.h"

void CRspWarningModify::ParseDatainJson(const QJsonObject*, const CHttpRequest*)
{
}
