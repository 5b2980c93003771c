#pragma once

#include "CHttpResponse.h"
#include "kestcommoncenter_export.h"

#include <string>
#include <unordered_set>
#include <vector>

// The icon of a watch-list entry.
struct StIcon
{
    std::string level;
    std::string loan_percent;
};

// One watch-list entry; every text as the back end sent it.
struct StOptional
{
    std::string symbol;
    std::string name;
    std::string exchange;
    std::string market;
    std::string level;
    std::string ei;
    std::string trade_able;
    StIcon icon;
    std::string is_top;
};

// The reply of add, delete and replace, shared by the three kinds: each reply
// overwrites it. Fields start from their defaults on every reply.
class KESTCOMMONCENTER_EXPORT CRspOptional : public CHttpResponse
{
public:
    std::string updated_time;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};

// The watch list of the last list reply. Fields start from their defaults on every
// reply, so a failed reply or transfer leaves an empty list.
class KESTCOMMONCENTER_EXPORT CRspOptionalLists : public CHttpResponse
{
public:
    std::string updated_time;
    std::string hash;
    std::vector<StOptional> optionals; // in the order of the reply
    // One key per entry of optionals, built from its symbol and exchange.
    std::unordered_set<std::string> optional_keys;

    // Whether the last list holds the instrument.
    bool HasOptional(const std::string& symbol, const std::string& exchange) const;

protected:
    void ResetForReply() override;
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;

private:
    static std::string OptionalKey(const std::string& symbol, const std::string& exchange);
};
