/*
 * Files the ETF rows of a reply under the exchange selector of the request.
 */
#include "CRspChoiceETF.h"

#include "CReqChoiceETF.h"
#include "RefDataReader.h"

namespace {

using Row = CRspChoiceETF::StChoiceETF;
using RefDataReader::TextKey;

const TextKey<Row> kRowKeys[] = {
    {"symbol", &Row::symbol},   {"name", &Row::name},   {"exchange", &Row::exchange}, {"market", &Row::market},
    {"name_en", &Row::name_en}, {"level", &Row::level}, {"ei", &Row::ei},
};

} // namespace

void CRspChoiceETF::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    const auto* asked = dynamic_cast<const CReqChoiceETF*>(request);
    QJsonArray list;
    if (!asked || !data || !RefDataReader::Accepted(*this) || !RefDataReader::Array(*data, "list", list))
        return;
    // The selector comes from the request, not from the rows' exchange text, so a reply to
    // selector -1 becomes the list for -1 and leaves those for 0, 1 and 2 alone.
    m_mapETF[asked->m_nExchange] = RefDataReader::Rows(list, kRowKeys);
}
