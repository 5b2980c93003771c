#pragma once

#include "CTradeResponse.h"
#include <QStringList>

#include <map>
#include <string>

// The user's currencies (code and display value) and commission data per product key such as "Stock.HKEX".
class KESTTRADECENTER_EXPORT CRspTradeSetting : public CTradeResponse
{
public:
    struct StCurrencyInfo
    {
        std::string code;
        std::string value;
    };

    struct CommissionData
    {
        std::string commission;
        std::string min_other;
        std::string min_com;
    };

    struct StCommissionInfo
    {
        std::string exchange;
        CommissionData data;
    };

    // The commission data of a product key; three empty texts when there is none.
    CommissionData GetCommissionData(const std::string& key);
    // The display value of a currency code, or empty.
    std::string getCCyValue(std::string code);
    // The code of a currency's display value, or empty.
    std::string getCCyCode(std::string value);

    std::map<std::string, std::string> code_to_value;
    std::map<std::string, std::string> value_to_code;
    QStringList code_list;
    QStringList value_list;
    std::map<std::string, CommissionData> commission_by_key;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
