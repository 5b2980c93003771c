/*
 * Fills the exported replies from the codec's internal ones and renders them as text.
 * FillDataWithData takes a void*, copies the common fields through FillCommonInfo and then those
 * of its own kind. ToString works the same way, with the subclass appending its lines to those of
 * the base. The overloaded line helpers give each field one captioned line ending in a newline.
 */
#include "DataModuleLog.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include "warning/VexaDataModuleWarningResponse.h"

#include <QDebug>

namespace Warning = Tavrel::DataModule::Warning;

namespace {

// The other overloads end up here. Captions are decoded as UTF-8 because some hold Chinese text.
QString line(const char* caption, const QString& value)
{
    return QString::fromUtf8(caption) + value + QLatin1Char('\n');
}

QString line(const char* caption, const std::string& value)
{
    return line(caption, QString::fromStdString(value));
}

QString line(const char* caption, double value)
{
    // Six significant digits, so this is text for reading and not for parsing back: 1234567.8
    // becomes 1.23457e+06.
    return line(caption, QString::number(value, 'g', 6));
}

QString line(const char* caption, int64_t value)
{
    return line(caption, QString::number(static_cast<qlonglong>(value)));
}

} // namespace

VornQtDataModuleWarningResponseBase::VornQtDataModuleWarningResponseBase() = default;
VornQtDataModuleWarningResponseBase::VornQtDataModuleWarningResponseBase(const VornQtDataModuleWarningResponseBase&) =
    default;
VornQtDataModuleWarningResponseBase::VornQtDataModuleWarningResponseBase(VornQtDataModuleWarningResponseBase&&) noexcept =
    default;
VornQtDataModuleWarningResponseBase&
VornQtDataModuleWarningResponseBase::operator=(const VornQtDataModuleWarningResponseBase&) = default;
VornQtDataModuleWarningResponseBase&
VornQtDataModuleWarningResponseBase::operator=(VornQtDataModuleWarningResponseBase&&) noexcept = default;
VornQtDataModuleWarningResponseBase::~VornQtDataModuleWarningResponseBase() = default;

// Fallback for a subclass that forgets to override: it logs a reminder and leaves the fields as
// they were.
void VornQtDataModuleWarningResponseBase::FillDataWithData(void*)
{
    qCDebug(lcVornDataModule) << "Please implement Warning FillDataWithData in SubClass";
}

QString VornQtDataModuleWarningResponseBase::ToString() const
{
    // The id is converted first because a bare int would be ambiguous between the double and
    // int64_t overloads.
    return line("MsgID:", QString::number(m_MsgID)) + line("Cmd:", m_Cmd);
}

// With null the reply keeps its current id and command.
void VornQtDataModuleWarningResponseBase::FillCommonInfo(void* data)
{
    if (data == nullptr)
        return;
    const auto* reply = static_cast<const Warning::VexaDataModuleWarningResponseBase*>(data);
    m_MsgID = reply->msgId;
    m_Cmd = reply->cmd;
}

void VornQtDataModuleWarningResponseHeartbeat::FillDataWithData(void* data)
{
    FillCommonInfo(data);
}

void VornQtDataModuleWarningResponseKick::FillDataWithData(void* data)
{
    FillCommonInfo(data);
}

void VornQtDataModuleWarningResponseMessage::FillDataWithData(void* data)
{
    FillCommonInfo(data);
    // Needs its own null test, since FillCommonInfo returning early does not stop this method. The
    // cast is unchecked, so data must be an internal message reply; the subscribe and unsubscribe
    // kinds both derive from that.
    if (data != nullptr)
        m_Message = static_cast<const Warning::VexaDataModuleWarningResponseMessage*>(data)->message;
}

QString VornQtDataModuleWarningResponseMessage::ToString() const
{
    return VornQtDataModuleWarningResponseBase::ToString() + line("Message:", m_Message);
}

void VornQtDataModuleWarningResponsePush::FillDataWithData(void* data)
{
    FillCommonInfo(data);
    if (data == nullptr)
        return;
    // Unchecked cast: data must point to an internal push reply. The fields are copied one by one,
    // because the codec destroys that reply when its call ends.
    const auto& alert = *static_cast<const Warning::VexaDataModuleWarningResponsePush*>(data);
    m_UID = alert.uid;
    m_Exchange = alert.exchange;
    m_Market = alert.market;
    m_Symbol = alert.symbol;
    m_EI = alert.ei;
    m_Name = alert.name;
    m_Key = alert.key;
    m_Value = alert.value;
    m_RealPrice = alert.realPrice;
    m_RealRange = alert.realRange;
    m_Frequency = alert.frequency;
    m_Action = alert.action;
    m_Timestamp = alert.timestamp;
}

QString VornQtDataModuleWarningResponsePush::ToString() const
{
    // the exchange field is captioned "market" and the market field "exchange"; readers expect that order
    return VornQtDataModuleWarningResponseBase::ToString()
        + line("UID:", m_UID)
        + line("市场:", m_Exchange)
        + line("交易所:", m_Market)
        + line("股票代码:", m_Symbol)
        + line("EI:", m_EI)
        + line("股票名称:", m_Name)
        + line("涨跌类型:", m_Key)
        + line("预警值:", m_Value)
        + line("现价:", m_RealPrice)
        + line("涨跌幅:", m_RealRange)
        + line("提醒频率:", m_Frequency)
        + line("事件:", m_Action)
        + line("时间戳:", m_Timestamp);
}
