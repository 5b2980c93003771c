/*
 * Fills an instrument list reply and writes it out as text. FillRecordsFrom makes the instrument
 * records first; the pointer it returns then supplies the update time, the window's bounds and the
 * hot instruments. Hot records enter as raw pointers through AddHotInstruContentItem, which takes
 * ownership, and leave through the getter as borrowed pointers.
 */
#include "VornQtDataModuleQuoteResponseInstrumentList.h"

#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleRecordDefinitions.h"

#include <memory>

namespace Tavrel::DataModuleQt {

VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseInstrumentListContent)
VORNQT_DEFINE_RECORD(VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem)
VORNQT_DEFINE_REPLY(VornQtDataModuleQuoteResponseInstrumentList)

void VornQtDataModuleQuoteResponseInstrumentList::FillDataWithData(void* data)
{
    auto* internal = FillRecordsFrom<DataModule::Quote::VexaDataModuleQuoteResponseInstrumentList>(data);
    // Without a source object there is nothing more to read, and the bounds and hot records keep
    // their present values.
    if (internal == nullptr)
        return;
    m_lastUpdateTime = internal->GetLastUpdateTime();
    m_startID = internal->GetStartID();
    m_endID = internal->GetEndID();
    ClearHotInstruContent();
    for (auto* hot : internal->GetResponseHotInstruContentList()) {
        // When the data is being taken, the fields are moved out and the source item is left with
        // unspecified strings; otherwise they are copied and the source stays intact.
        AddHotInstruContentItem(IsTakingData() ? new HotInstruContentItem(std::move(hot->MutableFields()))
                                               : new HotInstruContentItem(hot->GetFields()));
    }
}

QString VornQtDataModuleQuoteResponseInstrumentList::ToString() const
{
    QString text = VornQtDataModuleQuoteResponseKind::ToString();
    VornQtDataModuleRecordText::AppendLine(text, "最后更新时间:", m_lastUpdateTime);
    VornQtDataModuleRecordText::AppendLine(text, "开始位置:", m_startID);
    VornQtDataModuleRecordText::AppendLine(text, "结束位置:", m_endID);
    text += QStringLiteral("热门合约共") + QString::number(m_hotInstruContent.size()) + QStringLiteral("条\n");
    int position = 0;
    for (const auto& item : m_hotInstruContent) {
        // The position is raised before it is printed, so the first record is number 1.
        text += QStringLiteral("热门合约第") + QString::number(++position) + QStringLiteral("条:\n");
        text += item.get()->ToString();
    }
    return text;
}

int64_t VornQtDataModuleQuoteResponseInstrumentList::GetLastUpdateTime() const
{
    return m_lastUpdateTime;
}

int64_t VornQtDataModuleQuoteResponseInstrumentList::GetStartID() const
{
    return m_startID;
}

int64_t VornQtDataModuleQuoteResponseInstrumentList::GetEndID() const
{
    return m_endID;
}

VornQtDataModuleQuoteResponseInstrumentList::HotInstruContentList
VornQtDataModuleQuoteResponseInstrumentList::GetResponseHotInstruContentList() const
{
    // The pointers last until the hot records are cleared, as the next fill with a source does, or
    // the reply is destroyed.
    HotInstruContentList items;
    for (const auto& item : m_hotInstruContent)
        items.push_back(item.get());
    return items;
}

void VornQtDataModuleQuoteResponseInstrumentList::SetLastUpdateTime(int64_t lastUpdateTime)
{
    m_lastUpdateTime = lastUpdateTime;
}

void VornQtDataModuleQuoteResponseInstrumentList::SetStartID(int64_t startID)
{
    m_startID = startID;
}

void VornQtDataModuleQuoteResponseInstrumentList::SetEndID(int64_t endID)
{
    m_endID = endID;
}

void VornQtDataModuleQuoteResponseInstrumentList::AddHotInstruContentItem(HotInstruContentItem* item)
{
    // Dropping null here keeps the entries non-null, which ToString relies on when it calls
    // through get().
    if (item != nullptr)
        m_hotInstruContent.emplace_back(std::unique_ptr<HotInstruContentItem>(item));
}

void VornQtDataModuleQuoteResponseInstrumentList::ClearHotInstruContent()
{
    m_hotInstruContent.clear();
}

} // namespace Tavrel::DataModuleQt
