/*
 * Turns one detail reply into a single record and files it by symbol and exchange. The key tables
 * pair each JSON key with the member that receives its text; ReadDetail applies the flat table to
 * the data object and the others to the objects nested in it, and reads separately what such a
 * table cannot express. ParseDatainJson stores the result only for an accepted reply to a detail
 * request, and the getters look it up by the same two texts.
 */
#include "CRspStockDetail.h"

#include "CReqStockDetail.h"
#include "RefDataReader.h"

#include <QJsonArray>

namespace {

using Detail = CRspStockDetail::StStockDetail;
using RefDataReader::TextKey;

// Keys at the top level of the data. Figures such as loan_rate are kept as texts too, so whoever
// needs the value has to convert it.
const TextKey<Detail> kDetailKeys[] = {
    {"symbol", &Detail::symbol},
    {"exchange", &Detail::exchange},
    {"market", &Detail::market},
    {"level", &Detail::level},
    {"loan_rate", &Detail::loan_rate},
    {"loan_percent", &Detail::loan_percent},
    {"name", &Detail::name},
    {"usd_cny_rate", &Detail::usd_cny_rate},
    {"hkd_cny_rate", &Detail::hkd_cny_rate},
    {"ttmepsxclx", &Detail::ttmepsxclx},
    {"ttmdivshr", &Detail::ttmdivshr},
    {"SharesOut", &Detail::SharesOut},
    {"SharesOutTotalFloat", &Detail::SharesOutTotalFloat},
    {"peexclxor", &Detail::peexclxor},
    {"aprice2bk", &Detail::aprice2bk},
    {"price2bk", &Detail::price2bk},
    {"DivYield_CurTTM", &Detail::DivYield_CurTTM},
    {"contract_unit", &Detail::contract_unit},
    {"per_hand", &Detail::per_hand},
    {"future_type", &Detail::future_type},
    {"currency", &Detail::currency},
};

const TextKey<Detail::StGoingShort> kGoingShortKeys[] = {
    {"trader", &Detail::StGoingShort::trader},
    {"currency", &Detail::StGoingShort::currency},
    {"contract", &Detail::StGoingShort::contract},
    {"isin", &Detail::StGoingShort::isin},
    {"rebate", &Detail::StGoingShort::rebate},
    {"fee_rate", &Detail::StGoingShort::fee_rate},
    {"available", &Detail::StGoingShort::available},
    {"last_modified_time", &Detail::StGoingShort::last_modified_time},
};

// Events and earning releases share one struct: date, type and content here, and begin_time,
// action and desc in the next table, land in time, kind and text.
const TextKey<Detail::StEventInfo> kEventKeys[] = {
    {"date", &Detail::StEventInfo::time},
    {"type", &Detail::StEventInfo::kind},
    {"content", &Detail::StEventInfo::text},
};

const TextKey<Detail::StEventInfo> kEarningReleaseKeys[] = {
    {"begin_time", &Detail::StEventInfo::time},
    {"action", &Detail::StEventInfo::kind},
    {"desc", &Detail::StEventInfo::text},
};

// The two flags of warning_info are not in this table; ReadDetail reads them one by one with Flag.
const TextKey<Detail::StWarningInfo> kWarningKeys[] = {
    {"start_up_msg", &Detail::StWarningInfo::start_up_msg},
    {"trade_msg", &Detail::StWarningInfo::trade_msg},
};

const TextKey<Detail::StOpenTime> kOpenTimeKeys[] = {
    {"seconds", &Detail::StOpenTime::seconds},
    {"time", &Detail::StOpenTime::time},
};

const TextKey<Detail::StCfdInfo> kCfdKeys[] = {
    {"risk_rating", &Detail::StCfdInfo::risk_rating},
    {"leverage_ratio", &Detail::StCfdInfo::leverage_ratio},
    {"margin_level", &Detail::StCfdInfo::margin_level},
    {"maintenance_margin", &Detail::StCfdInfo::maintenance_margin},
    {"enable_empty", &Detail::StCfdInfo::enable_empty},
    {"empty_rate", &Detail::StCfdInfo::empty_rate},
};

const TextKey<Detail::StMortgage> kMortgageKeys[] = {
    {"is_mortgage", &Detail::StMortgage::is_mortgage},
    {"rate", &Detail::StMortgage::rate},
};

const TextKey<Detail::StRelationStock> kRelationStockKeys[] = {
    {"symbol", &Detail::StRelationStock::symbol},
    {"display", &Detail::StRelationStock::display},
    {"exchange", &Detail::StRelationStock::exchange},
    {"market", &Detail::StRelationStock::market},
    {"ei", &Detail::StRelationStock::ei},
    {"rate", &Detail::StRelationStock::rate},
};

// Serves both basic_deposit and transfer_deposit, so a key added here is read for both.
const TextKey<Detail::StDeposit> kDepositKeys[] = {
    {"initial", &Detail::StDeposit::initial},
    {"maintenance", &Detail::StDeposit::maintenance},
    {"ccy", &Detail::StDeposit::ccy},
};

const TextKey<Detail::StRelateType> kRelateTypeKeys[] = {
    {"symbol", &Detail::StRelateType::symbol},
    {"name", &Detail::StRelateType::name},
    {"market", &Detail::StRelateType::market},
    {"exchange", &Detail::StRelateType::exchange},
    {"is_stock_index", &Detail::StRelateType::is_stock_index},
};

// Starts from a default record and fills in what the reply holds; a nested object that is missing
// leaves its part of the record at the defaults.
Detail ReadDetail(const QJsonObject& data)
{
    Detail detail;
    RefDataReader::Texts(data, detail, kDetailKeys);
    RefDataReader::NestedTexts(data, "going_short", detail.going_short, kGoingShortKeys);
    RefDataReader::NestedTexts(data, "event", detail.event, kEventKeys);
    RefDataReader::NestedTexts(data, "earning_release", detail.earning_release, kEarningReleaseKeys);

    QJsonObject nested;
    // The same variable is used again for ipo below, so its content may be relied on only inside
    // the branch where Nested has just succeeded.
    if (RefDataReader::Nested(data, "warning_info", nested)) {
        RefDataReader::Texts(nested, detail.warning_info, kWarningKeys);
        detail.warning_info.is_warning = RefDataReader::Flag(nested, "is_warning");
        detail.warning_info.is_start_up = RefDataReader::Flag(nested, "is_start_up");
    }
    RefDataReader::NestedTexts(data, "open_time", detail.open_time, kOpenTimeKeys);
    if (RefDataReader::Nested(data, "ipo", nested)) {
        // Preset for an ipo object without a status text, so that "-1.0" is converted in place of
        // a real status. Without an ipo object this is not reached and the member keeps its
        // default.
        std::string status = "-1.0";
        RefDataReader::Text(nested, "status", status);
        detail.ipo.status = RefDataReader::LeadingNumber(status);
        RefDataReader::Text(nested, "disc", detail.ipo.disc);
    }
    RefDataReader::Text(data, "trade_as_cfd", detail.trade_as_cfd);
    RefDataReader::NestedTexts(data, "cfd_info", detail.cfd_info, kCfdKeys);
    RefDataReader::NestedTexts(data, "mortgage", detail.mortgage, kMortgageKeys);
    RefDataReader::NestedTexts(data, "relation_stock", detail.relation_stock, kRelationStockKeys);
    RefDataReader::NestedTexts(data, "basic_deposit", detail.basic_deposit, kDepositKeys);
    RefDataReader::NestedTexts(data, "transfer_deposit", detail.transfer_deposit, kDepositKeys);

    const QJsonValue notices = data.value(QLatin1String("quote_notice"));
    // The entries are bare strings, not keyed objects, so the key tables do not fit. A missing key
    // gives an undefined value, which is no array, and entries of other types are skipped: ["a",
    // 1, "b"] adds a and b.
    if (notices.isArray()) {
        for (const QJsonValue& notice : notices.toArray()) {
            if (notice.isString())
                detail.quote_notice.push_back(notice.toString().toStdString());
        }
    }
    RefDataReader::NestedTexts(data, "relate_type", detail.relate_type, kRelateTypeKeys);
    return detail;
}

} // namespace

CRspStockDetail::StStockDetail CRspStockDetail::GetStockDetail(const std::string& symbol,
                                                               const std::string& exchange) const
{
    // Symbol first, then exchange, the order in which ParseDatainJson builds the key; swapped
    // arguments would miss the record.
    const auto it = m_mapStockDetail.find({symbol, exchange});
    return it == m_mapStockDetail.end() ? StStockDetail() : it->second;
}

bool CRspStockDetail::HasStockDetail(const std::string& symbol, const std::string& exchange) const
{
    // Tells a filed detail from the default record that GetStockDetail returns when there is none.
    return m_mapStockDetail.count({symbol, exchange}) != 0;
}

void CRspStockDetail::ParseDatainJson(const QJsonObject* data, const CHttpRequest* request)
{
    // Filed under the texts the request carried, not the reply's own symbol.
    const auto* asked = dynamic_cast<const CReqStockDetail*>(request);
    // The request supplies both parts of the key, so a null request or one of another type files
    // nothing.
    if (!asked || !data || !RefDataReader::Accepted(*this))
        return;
    // Replaces the whole record rather than merging, so a key the new reply lacks goes back to its
    // default.
    m_mapStockDetail[{asked->m_strSymbol, asked->m_strExchange}] = ReadDetail(*data);
}
