#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Reference data of instruments, one record per (symbol, exchange) that a stock-detail
// request asked for. Every text stays as the back end sent it; only JSON strings are
// taken. A later accepted reply for an instrument replaces its record; a refused reply
// (non-zero status, or a body that is no valid reply) files nothing.
class KESTQUOTECENTER_EXPORT CRspStockDetail : public CHttpResponse
{
public:
    struct StStockDetail
    {
        struct StRelateType
        {
            std::string symbol;
            std::string name;
            std::string market;
            std::string exchange;
            std::string is_stock_index;
        };
        struct StGoingShort
        {
            std::string trader;
            std::string currency;
            std::string contract;
            std::string isin;
            std::string rebate;
            std::string fee_rate;
            std::string available;
            std::string last_modified_time;
        };
        // "event" fills it from date/type/content, "earning_release" from begin_time/action/desc.
        struct StEventInfo
        {
            std::string time;
            std::string kind;
            std::string text;
        };
        struct StWarningInfo
        {
            bool is_warning = false;  // the text "1" only
            bool is_start_up = false; // the text "1" only
            std::string start_up_msg;
            std::string trade_msg;
        };
        struct StOpenTime
        {
            std::string seconds;
            std::string time;
        };
        struct StIpo
        {
            // 0.0 without "ipo"; -1.0 for an "ipo" without a string "status"; else the
            // leading decimal number of the text (0.0 when it has none).
            double status = 0.0;
            std::string disc;
        };
        struct StCfdInfo
        {
            std::string risk_rating;
            std::string leverage_ratio;
            std::string margin_level;
            std::string maintenance_margin;
            std::string enable_empty;
            std::string empty_rate;
        };
        struct StMortgage
        {
            std::string is_mortgage;
            std::string rate;
        };
        struct StRelationStock
        {
            std::string symbol;
            std::string display;
            std::string exchange;
            std::string market;
            std::string ei;
            std::string rate;
        };
        struct StDeposit
        {
            std::string initial;
            std::string maintenance;
            std::string ccy;
        };

        std::string symbol;
        std::string exchange;
        std::string market;
        std::string level;
        std::string loan_rate;
        std::string loan_percent;
        std::string name;
        std::string usd_cny_rate;
        std::string hkd_cny_rate;
        std::string ttmepsxclx;
        std::string ttmdivshr;
        std::string SharesOut;
        std::string SharesOutTotalFloat;
        std::string peexclxor;
        std::string aprice2bk;
        std::string price2bk;
        std::string DivYield_CurTTM;
        std::string contract_unit;
        std::string per_hand;
        std::string future_type;
        std::string currency;
        std::vector<std::string> quote_notice;
        StRelateType relate_type;
        StGoingShort going_short;
        StEventInfo event;
        StEventInfo earning_release;
        StWarningInfo warning_info;
        StOpenTime open_time;
        StIpo ipo;
        std::string trade_as_cfd;
        StCfdInfo cfd_info;
        StMortgage mortgage;
        StRelationStock relation_stock;
        StDeposit basic_deposit;
        StDeposit transfer_deposit;
    };

    // A copy of the record filed for the texts the request carried; a default record
    // when none is.
    StStockDetail GetStockDetail(const std::string& symbol, const std::string& exchange) const;
    bool HasStockDetail(const std::string& symbol, const std::string& exchange) const;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    // (symbol, exchange) as two texts, so that ("AB", "C") and ("A", "BC") stay apart.
    std::map<std::pair<std::string, std::string>, StStockDetail> m_mapStockDetail;
};
