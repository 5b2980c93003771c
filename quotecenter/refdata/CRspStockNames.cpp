/*
 * Merges the code-to-name pairs of an accepted reply's "list" object into m_mapNames, so codes
 * that the reply leaves out keep their earlier names.
 */
#include "CRspStockNames.h"

#include "RefDataReader.h"

void CRspStockNames::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    QJsonObject list;
    if (!data || !RefDataReader::Accepted(*this) || !RefDataReader::Nested(*data, "list", list))
        return;
    for (auto it = list.constBegin(); it != list.constEnd(); ++it) {
        if (it.value().isString())
            m_mapNames[it.key().toStdString()] = it.value().toString().toStdString();
    }
}
