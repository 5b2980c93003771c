/*
 * Reads a page of fired alerts by passing the key table to AlertListReader::Read, which fills a
 * new list and then moves it into place.
 */
#include "CRspWarningHistory.h"

#include "AlertListReader.h"

namespace {

using Fired = CRspWarningHistory::StWarningHistory;

// Each row ties a JSON key to the member it fills.
const RefDataReader::TextKey<Fired> kFiredKeys[] = {
    {"id", &Fired::id},
    {"symbol", &Fired::symbol},
    {"name", &Fired::name},
    {"exchange", &Fired::exchange},
    {"market", &Fired::market},
    {"ei", &Fired::ei},
    {"level", &Fired::level},
    {"created_time", &Fired::created_time},
    {"title", &Fired::title},
};

} // namespace

void CRspWarningHistory::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    AlertListReader::Read(*this, data, list, kFiredKeys);
}
