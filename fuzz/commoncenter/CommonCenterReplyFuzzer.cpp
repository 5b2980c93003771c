// Login and watch-list reply readers: any body gives a defined result, never a crash,
// and what they keep stays consistent with what they read.
#include "CLoginReplyParser.h"
#include "CRspOptional.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class FuzzLists : public CRspOptionalLists
{
public:
    using CRspOptionalLists::Parse;
};

class FuzzChange : public CRspOptional
{
public:
    using CRspOptional::Parse;
};

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void FuzzLogin(const std::string& body)
{
    QJsonValue data;
    int status = -7;
    std::string text = "client text";
    if (!CLoginReplyParser::ParseJson(body, data, status, text)) {
        Check(status == -7 && !text.empty());
        return;
    }
    for (const bool special : {false, true}) {
        const std::vector<UserMngReply::STLoginReply> replies = CLoginReplyParser::ParseLogin(data, special);
        for (const UserMngReply::STLoginReply& reply : replies) {
            Check(reply.broker_type == CLoginReplyParser::Broker2Enum(reply.broker));
            Check(reply.extra == 0);
            if (special)
                Check(reply.level.empty() || reply.level == "2");
        }
    }
}

void FuzzWatchList(const std::string& body)
{
    // Not valid UTF-8, so no reply can hold it: it must never survive a parse.
    const std::string stale = "\xff";

    FuzzLists lists;
    lists.updated_time = stale;
    lists.hash = stale;
    lists.optionals.resize(3);
    lists.Parse(body, nullptr);
    Check(lists.updated_time != stale && lists.hash != stale);
    Check(lists.optional_keys.size() <= lists.optionals.size());
    for (const StOptional& entry : lists.optionals)
        Check(lists.HasOptional(entry.symbol, entry.exchange));

    FuzzChange change;
    change.updated_time = stale;
    change.Parse(body, nullptr);
    Check(change.updated_time != stale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    FuzzLogin(body);
    FuzzWatchList(body);
    return 0;
}
