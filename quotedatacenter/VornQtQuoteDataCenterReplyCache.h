#pragma once

#include "VornQtDataModuleResponseQuoteBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// How a subscription's answers become the one answer kept for later subscribers. A snapshot
// answer replaces the kept one. Series (minutes, K-lines, ticks) arrive as the whole series
// first and as its newest records later; a later answer replaces the kept records from its
// first record's position on, and a new trading day starts the series over where the kind
// is one day long. The kept answer is shared with the signal that carried it; it is copied
// before a change while anyone else holds it.
class VornQtQuoteDataCenterReplyCache
{
public:
    using Reply = Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase;
    using ReplyPtr = std::shared_ptr<Reply>;

    static void Replace(ReplyPtr& kept, const ReplyPtr& answer, bool first);

    // `Position` and `Day` read a record's place in the series and its trading day.
    // `limit` caps the kept records (the newest stay); 0 keeps all.
    template <class Series, class Content, class Position, class Day>
    static void Fold(ReplyPtr& kept, const ReplyPtr& answer, bool first, bool dayResets, std::size_t limit,
                     Position position, Day day)
    {
        if (first || !kept || !dynamic_cast<const Series*>(kept.get())) {
            kept = answer;
            return;
        }
        const auto added = answer->GetResponseContentList();
        if (added.empty())
            return;
        if (kept.use_count() > 1)
            kept = std::make_shared<Series>(static_cast<const Series&>(*kept));
        const auto* head = static_cast<const Content*>(added.front());
        auto present = kept->GetResponseContentList();
        if (dayResets && !present.empty() && day(*static_cast<const Content*>(present.front())) < day(*head)) {
            kept->Clear();
            present.clear();
        }
        while (!present.empty() && position(*static_cast<const Content*>(present.back())) >= position(*head)) {
            kept->RemoveLastItem();
            present.pop_back();
        }
        for (const auto* item : added)
            kept->AddContentItem(new Content(*static_cast<const Content*>(item)));
        if (limit != 0 && present.size() + added.size() > 2 * limit)
            kept = Newest<Series, Content>(*kept, limit);
    }

private:
    // A copy of `series` with only its newest `limit` records.
    template <class Series, class Content>
    static ReplyPtr Newest(const Reply& series, std::size_t limit)
    {
        auto trimmed = std::make_shared<Series>();
        static_cast<Reply&>(*trimmed) = series; // the head only
        const auto all = series.GetResponseContentList();
        std::size_t skip = all.size() > limit ? all.size() - limit : 0;
        for (const auto* item : all) {
            if (skip > 0) {
                --skip;
                continue;
            }
            trimmed->AddContentItem(new Content(*static_cast<const Content*>(item)));
        }
        return trimmed;
    }
};
