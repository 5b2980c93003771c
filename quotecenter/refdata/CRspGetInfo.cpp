/*
 * Files instrument rows by code from a "list" that is an object, not an array. Rows are merged
 * into m_mapInfo, so codes missing from a reply keep their earlier rows.
 */
#include "CRspGetInfo.h"

#include "RefDataReader.h"

namespace {

using Info = CRspGetInfo::StInfo;
using RefDataReader::TextKey;

const TextKey<Info> kInfoKeys[] = {
    {"symbol", &Info::symbol}, {"name", &Info::name}, {"exchange", &Info::exchange},
    {"market", &Info::market}, {"level", &Info::level}, {"ei", &Info::ei},
    {"trade_able", &Info::trade_able},
};

const TextKey<CRspGetInfo::StIcon> kIconKeys[] = {
    {"level", &CRspGetInfo::StIcon::level},
    {"loan_percent", &CRspGetInfo::StIcon::loan_percent},
};

} // namespace

void CRspGetInfo::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    QJsonObject list;
    if (!data || !RefDataReader::Accepted(*this) || !RefDataReader::Nested(*data, "list", list))
        return;
    for (auto it = list.constBegin(); it != list.constEnd(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject row = it.value().toObject();
        StInfo info;
        RefDataReader::Texts(row, info, kInfoKeys);
        RefDataReader::NestedTexts(row, "icon", info.icon, kIconKeys);
        // The key is the member name in "list", not the row's own "symbol" text. The whole StInfo
        // is replaced, icon included, so nothing of the older row remains.
        m_mapInfo[it.key().toStdString()] = std::move(info);
    }
}
