/*
 * Manages what quote replies have in common: the sub type, the service result and the list of
 * content records the reply owns. A fill copies the common values from a decoded internal reply,
 * records are added at either end of the list, and the destructor deletes both the content list
 * and any spare records. Copying covers the head values alone, because two replies holding the
 * same record pointers would delete them twice.
 */
#include "VornQtDataModuleResponseQuoteBase.h"

#include "DataModuleLog.h"
#include "VexaDataModuleQuoteResponseBase.h"

#include <QDebug>


namespace Tavrel::DataModuleQt {

namespace {
// The text dump shows only the newest records, counted from the back of the list.
constexpr int kRecordsInText = 10;
} // namespace

VornQtDataModuleResponseQuoteBase::VornQtDataModuleResponseQuoteBase() = default;

VornQtDataModuleResponseQuoteBase::VornQtDataModuleResponseQuoteBase(const VornQtDataModuleResponseQuoteBase* other)
{
    // The qualified name calls this level's assignment directly, and the record list stays empty.
    if (other != nullptr)
        VornQtDataModuleResponseQuoteBase::operator=(*other);
}

// Both record lists are left out of the initialisers on purpose and start empty; a derived copy
// has to add its own records.
VornQtDataModuleResponseQuoteBase::VornQtDataModuleResponseQuoteBase(const VornQtDataModuleResponseQuoteBase& other)
    : VornQtDataModuleReponseBase(other)
    , m_subType(other.m_subType)
    , m_serviceError(other.m_serviceError)
{
}

VornQtDataModuleResponseQuoteBase& VornQtDataModuleResponseQuoteBase::operator=(
    const VornQtDataModuleResponseQuoteBase& other)
{
    // Records the target already owns stay in its list, so a derived assignment has to replace
    // them itself.
    VornQtDataModuleReponseBase::operator=(other);
    m_subType = other.m_subType;
    m_serviceError = other.m_serviceError;
    return *this;
}

VornQtDataModuleResponseQuoteBase::~VornQtDataModuleResponseQuoteBase()
{
    Clear();
    DeleteSpareRecords();
}

bool VornQtDataModuleResponseQuoteBase::HasError() const
{
    // Either source is enough: a reply with error code 0 still has an error when its service
    // result is not ErrServiceOK.
    return VornQtDataModuleReponseBase::HasError() || m_serviceError != DataModule::Quote::ErrServiceOK;
}

QString VornQtDataModuleResponseQuoteBase::ToString() const
{
    const int count = static_cast<int>(m_contentList.size());
    QString text = QStringLiteral("ReqID=") + QString::number(GetReqID()) + QLatin1Char('\n')
        + QStringLiteral("ErrorCode=") + QString::number(GetErrorCode()) + QLatin1Char('\n')
        + QStringLiteral("ErrorMsg=") + QString::fromStdString(GetErrorMsg()) + QLatin1Char('\n')
        + QStringLiteral("共") + QString::number(m_contentList.size()) + QStringLiteral("条\n");

    // Positions are numbered from the front but walked from the back. With 12 records the loop
    // prints 12 down to 3 and stops at 2; with 3 records the limit is -7, so reaching rend() ends
    // it.
    int position = count;
    for (auto it = m_contentList.rbegin(); it != m_contentList.rend() && position > count - kRecordsInText;
         ++it, --position) {
        text += QStringLiteral("第") + QString::number(position) + QStringLiteral("条:\n");
        text += (*it)->ToString();
    }
    return text;
}

void VornQtDataModuleResponseQuoteBase::FillDataWithData(void*)
{
    qCDebug(lcVornDataModule) << "Please implement FillDataWithData in SubClass";
}

void VornQtDataModuleResponseQuoteBase::TakeDataFromData(void* data)
{
    // Copying is a valid fallback, since the caller discards the internal reply either way.
    FillDataWithData(data);
}

bool VornQtDataModuleResponseQuoteBase::ReceiveRowsFrom(void*)
{
    return false;
}

void VornQtDataModuleResponseQuoteBase::FillCommonInfo(void* data)
{
    // A cast from void* adjusts nothing, so the caller must pass a pointer that was a
    // VexaDataModuleQuoteResponseBase pointer before it became void*.
    const auto* decoded = static_cast<const DataModule::Quote::VexaDataModuleQuoteResponseBase*>(data);
    if (decoded == nullptr)
        return;
    m_subType = static_cast<DataModule::Quote::VexaDataModuleQuoteSubType>(decoded->GetSubType());
    m_serviceError = static_cast<DataModule::Quote::VexaDataModuleQuoteServiceError>(decoded->GetServiceError());
}

DataModule::Quote::VexaDataModuleQuoteSubType VornQtDataModuleResponseQuoteBase::GetSubType() const
{
    return m_subType;
}

void VornQtDataModuleResponseQuoteBase::SetSubType(const DataModule::Quote::VexaDataModuleQuoteSubType& subType)
{
    m_subType = subType;
}

DataModule::Quote::VexaDataModuleQuoteServiceError VornQtDataModuleResponseQuoteBase::GetServiceError() const
{
    return m_serviceError;
}

void VornQtDataModuleResponseQuoteBase::SetServiceError(
    const DataModule::Quote::VexaDataModuleQuoteServiceError& serviceError)
{
    m_serviceError = serviceError;
}

VornQtDataModuleResponseQuoteBase::ContentList VornQtDataModuleResponseQuoteBase::GetResponseContentList() const
{
    // The list is copied but the records are not: the pointers still belong to the reply and must
    // not be deleted by the caller.
    return m_contentList;
}

void VornQtDataModuleResponseQuoteBase::AddContentItem(VornQtDataModuleResponseQuoteContentBase* item)
{
    // A record must be added once and to one reply, as Clear() deletes every pointer in the list.
    if (item != nullptr)
        m_contentList.push_back(item);
}

void VornQtDataModuleResponseQuoteBase::AddFrontContentItem(VornQtDataModuleResponseQuoteContentBase* item)
{
    if (item != nullptr)
        m_contentList.push_front(item);
}

void VornQtDataModuleResponseQuoteBase::RemoveLastItem()
{
    if (m_contentList.empty())
        return;
    // Pointers to this record obtained earlier dangle from here on.
    delete m_contentList.back();
    m_contentList.pop_back();
}

void VornQtDataModuleResponseQuoteBase::DeleteSpareRecords()
{
    for (VornQtDataModuleResponseQuoteContentBase* item : m_spareRecords)
        delete item;
    m_spareRecords.clear();
}

// Head values, sub type, service error and spare records survive this call.
void VornQtDataModuleResponseQuoteBase::Clear()
{
    for (VornQtDataModuleResponseQuoteContentBase* item : m_contentList)
        delete item;
    m_contentList.clear();
}

} // namespace Tavrel::DataModuleQt
