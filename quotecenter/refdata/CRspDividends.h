#pragma once

#include "CHttpResponse.h"
#include "kestquotecenter_export.h"

#include <map>
#include <string>

// Kinds of corporate-action events; distinct bits, so that the events of one date
// combine into one mask (8 is not used).
enum ERigthsEventType : int {
    RIGHTS_NORM_DIVIDEND = 1,   // "NormEnvidiends": normal cash dividend
    RIGHTS_SPEC_DIVIDEND = 2,   // "SpecEnvidiends": special cash dividend
    RIGHTS_PRESENT_STOCK = 4,   // "PresentStock": bonus shares
    RIGHTS_SUPPLY_STOCK = 16,   // "SupplyStock": rights issue
    RIGHTS_SUPPLY_PRESENT = 32, // "SupplyPresent": bonus shares on the rights shares
    RIGHTS_SPLIT = 64,          // "Split": split or consolidation
};

// The "EventType" texts of the dividends service and their ERigthsEventType values. The
// texts are the service's own, misspellings included, and compared whole and
// case-sensitively.
extern KESTQUOTECENTER_EXPORT const std::map<std::string, int> g_mapDividendEventType;

// Dividend and corporate-action events of one instrument: ex-date -> event type ->
// event. The service answers with a bare {"data": [...]} and no status or message, so
// this class reads the body itself: a body that is no JSON object is reported as
// unreadable and keeps the map; any JSON object replaces it with its "data" rows (an
// object without a "data" array empties it).
class KESTQUOTECENTER_EXPORT CRspDividends : public CHttpResponse
{
public:
    struct StDividend
    {
        std::string ExDateTime;
        std::string EventType;
        std::string Ticker;
        std::string Amount;
        std::string Ratio;
        std::string PresentFrom;
        std::string PresentTo;
        std::string SupplyFrom;
        std::string SupplyTo;
        std::string SupplyValue;
        std::string Market;
        std::string Paydate;
    };

    // Ex-date in seconds since 1970 (the "ExDateTime" text as a whole base-10 number;
    // 0 for any other text) -> the first event of each type on that date. Rows of an
    // unknown event type are dropped.
    std::map<long long, std::map<ERigthsEventType, StDividend>> m_mapDividend;

protected:
    // A JSON object body counts as an accepted reply: status 0 and no message.
    void Parse(const std::string& body, const CHttpRequest* request) override;
    // data is the whole reply object.
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest* request) override;
};
