/*
 * Turns the body of a dividends reply into events by ex-date and type. Parse checks the body and
 * sets status, message and readability, then passes the root object to ParseDatainJson, which
 * rebuilds the map. The generic status check is not used here, as the reply has no status of its
 * own.
 */
#include "CRspDividends.h"

#include "RefDataReader.h"

#include <QByteArray>
#include <QJsonDocument>

#include <charconv>

const std::map<std::string, int> g_mapDividendEventType = {
    {"NormEnvidiends", RIGHTS_NORM_DIVIDEND}, {"SpecEnvidiends", RIGHTS_SPEC_DIVIDEND},
    {"PresentStock", RIGHTS_PRESENT_STOCK},   {"SupplyStock", RIGHTS_SUPPLY_STOCK},
    {"SupplyPresent", RIGHTS_SUPPLY_PRESENT}, {"Split", RIGHTS_SPLIT},
};

namespace {

using Row = CRspDividends::StDividend;

const RefDataReader::TextKey<Row> kRowKeys[] = {
    {"ExDateTime", &Row::ExDateTime},
    {"EventType", &Row::EventType},
    {"Ticker", &Row::Ticker},
    {"Amount", &Row::Amount},
    {"Ratio", &Row::Ratio},
    {"PresentFrom", &Row::PresentFrom},
    {"PresentTo", &Row::PresentTo},
    {"SupplyFrom", &Row::SupplyFrom},
    {"SupplyTo", &Row::SupplyTo},
    {"SupplyValue", &Row::SupplyValue},
    {"Market", &Row::Market},
    {"Paydate", &Row::Paydate},
};

// The whole text as a base-10 number of 64 bits (dates past 2038 included); 0 for an
// empty text, a text with anything else in it, or one out of range.
long long ExDate(const std::string& text)
{
    // "1700000000" gives 1700000000; "2024-01-05" stops at the first dash, short of the end, and
    // gives 0.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace

void CRspDividends::Parse(const std::string& body, const CHttpRequest* request)
{
    ResetForReply();
    // Failure is the starting state; status becomes 0 only once the body has proved to be a JSON
    // object.
    status = -1.0;
    message.clear();
    // fromRawData does not copy the bytes, so body has to stay alive and unchanged while it is
    // parsed.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), int(body.size())));
    if (!document.isObject()) {
        message = "Reply is not a JSON object";
        SetBodyReadable(false);
        return;
    }
    status = 0.0;
    SetBodyReadable(true);
    const QJsonObject root = document.object();
    ParseDatainJson(&root, request);
}

void CRspDividends::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    if (!data)
        return;
    // Cleared before "data" is looked up, which is why an object without that array leaves the map
    // empty.
    m_mapDividend.clear();
    QJsonArray rows;
    if (!RefDataReader::Array(*data, "data", rows))
        return;
    for (Row& row : RefDataReader::Rows(rows, kRowKeys)) {
        const auto type = g_mapDividendEventType.find(row.EventType);
        if (type == g_mapDividendEventType.end())
            continue;
        // try_emplace keeps an event already present, so of two "Split" rows on one date the first
        // stays.
        m_mapDividend[ExDate(row.ExDateTime)].try_emplace(ERigthsEventType(type->second), std::move(row));
    }
}
