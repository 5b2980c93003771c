/*
 * Gathers a click's properties and queues them as an analytics event. SendContractClick fills in
 * the page context and passes on to SendEvent, which copies the map into a JSON object and looks
 * up the event's name by index.
 */
#include "CClickTracking.h"

#include "CGlobalVar.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CStepManager.h"

#include <array>
#include <string>
#include <utility>

namespace {

// The lookup compares the stored index, not the position, so the order of entries is free. The
// array size is written out and must grow with the list.
constexpr std::array<std::pair<int, const char*>, 6> kEventNames{{
    {0, "login_trade_option"},
    {1, "Rinformation"},
    {2, "left_trade_menu"},
    {3, "IB_left_trade_menu"},
    {4, "trade_plate"},
    {5, "ipo"},
}};

// Index of "Rinformation" in the table above; the two must stay in step.
constexpr int kContractClick = 1;

std::string EventName(int index)
{
    // Index 4 finds "trade_plate"; 9 matches no entry and falls through to the empty name.
    for (const auto& [tableIndex, name] : kEventNames) {
        if (tableIndex == index)
            return name;
    }
    return std::string();
}

} // namespace

CClickTracking* CClickTracking::GetInstance()
{
    static CClickTracking* const instance = new CClickTracking;
    return instance;
}

void CClickTracking::SendEvent(int index, const QMap<QString, QString>& properties)
{
    CSerializeDataToJson data;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        data.AddData(it.key().toStdString(), it.value());
    CSensorsDataManager::GetInstance()->AddEvent(EventName(index), data);
}

// The map is taken by value, so the additions don't reach the caller's own map.
void CClickTracking::SendContractClick(QMap<QString, QString> properties)
{
    const instrument_key& shown = CGlobalVar::GetInstance()->GetInstrument();
    properties.insert(QStringLiteral("contact_type"), shown.exchange);
    properties.insert(QStringLiteral("contract"), shown.code);
    switch (CStepManager::GetInstance()->GetCurStep().pageType) {
    case 0:
        properties.insert(QStringLiteral("entrance"), QStringLiteral("行情列表"));
        break;
    case 1:
        properties.insert(QStringLiteral("entrance"), QStringLiteral("个股详情"));
        break;
    // Adds nothing, so an "entrance" entry given by the caller stays as it is on these pages.
    default:
        break;
    }
    SendEvent(kContractClick, properties);
}
