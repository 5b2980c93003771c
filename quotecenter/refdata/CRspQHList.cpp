/*
 * Holds one list of futures rows, rebuilt by each accepted reply whatever the request asked for,
 * so the reply for a second instrument displaces the first one's rows.
 */
#include "CRspQHList.h"

#include "QuoteCenterLog.h"
#include "RefDataReader.h"

#include <QDebug>

namespace {

using Row = CRspQHList::StQH;
using RefDataReader::TextKey;

const TextKey<Row> kRowKeys[] = {
    {"symbol", &Row::symbol},     {"name", &Row::name},
    {"market", &Row::market},     {"exchange", &Row::exchange},
    {"derivative_type", &Row::derivative_type}, {"future_type", &Row::future_type},
};

} // namespace

void CRspQHList::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    if (!data || !RefDataReader::Accepted(*this))
        return;
    qCDebug(lcKestQuote).noquote() << "futures list:" << QString::fromStdString(message);
    // Comes after the refusal check and before the array check: a refusal keeps the old rows, a
    // missing array does not.
    m_vecQH.clear();
    QJsonArray list;
    if (RefDataReader::Array(*data, "list", list))
        m_vecQH = RefDataReader::Rows(list, kRowKeys);
}
