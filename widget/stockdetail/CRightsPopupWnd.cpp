/*
 * Builds a dated list of corporate-action lines for the shown instrument, once, in the
 * constructor. The date arrives as an event key in seconds; the data center supplies the events
 * under it, and FormatEvent picks a text pattern by event type from a fixed table. Amounts and
 * share counts go into the lines as the strings the reply held, without rounding. When the
 * instrument or the date has no events, the window holds the date alone.
 */
#include "CRightsPopupWnd.h"

#include "CGlobalVar.h"
#include "CRightsDataCenter.h"
#include "MarketTables.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {

using Event = CRspDividends::StDividend;
using Formatter = std::function<QString(const Event&, const QString& currency)>;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// One pattern per event type, built on the first call. The multi-argument arg() fills all places
// in one pass, so a percent sign in a reply text is not taken for another place marker.
const std::map<int, Formatter>& Formatters()
{
    static const std::map<int, Formatter> formatters = {
        {RIGHTS_NORM_DIVIDEND,
         [](const Event& e, const QString& c) { return QStringLiteral("普通派息：1股派%1%2").arg(Text(e.Amount), c); }},
        {RIGHTS_SPEC_DIVIDEND,
         [](const Event& e, const QString& c) {
             return QStringLiteral("特别派息：1股派%1%2(特别)").arg(Text(e.Amount), c);
         }},
        {RIGHTS_PRESENT_STOCK,
         [](const Event& e, const QString&) {
             return QStringLiteral("送股：%1股送%2股").arg(Text(e.PresentFrom), Text(e.PresentTo));
         }},
        {RIGHTS_SUPPLY_STOCK,
         [](const Event& e, const QString& c) {
             return QStringLiteral("供股：%1股供%2股@%3%4")
                 .arg(Text(e.SupplyFrom), Text(e.SupplyTo), Text(e.SupplyValue), c);
         }},
        {RIGHTS_SUPPLY_PRESENT,
         [](const Event& e, const QString&) {
             return QStringLiteral("供股送股：每供%1股送%2股").arg(Text(e.PresentFrom), Text(e.PresentTo));
         }},
        {RIGHTS_SPLIT,
         [](const Event& e, const QString&) {
             // The text reads before-after: "1-4" gives the split line 拆股 with 1 and 4, "10-1" the
             // merger line 合股. Equal numbers also take the merger line, and a text without a dash
             // gives an empty result.
             const QStringList parts = Text(e.Ratio).split(QLatin1Char('-'));
             if (parts.size() < 2)
                 return QString();
             const QString& a = parts[0];
             const QString& b = parts[1];
             return b.toDouble() > a.toDouble() ? QStringLiteral("拆股：%1股拆%2股").arg(a, b)
                                                : QStringLiteral("合股：%1股合%2股").arg(a, b);
         }},
    };
    return formatters;
}

} // namespace

QString CRightsPopupWnd::FormatEvent(ERigthsEventType type, const Event& event, const QString& currency)
{
    const auto formatter = Formatters().find(type);
    return formatter == Formatters().end() ? QString() : formatter->second(event, currency);
}

QString CRightsPopupWnd::CurrencyOf(const QString& exchange)
{
    // An exchange absent from the table gives an empty group and so no currency; the amount then
    // stands without a unit.
    const QString group = ExchangeToMarket.value(exchange);
    if (group == QLatin1String("US"))
        return QStringLiteral("美元");
    if (group == QLatin1String("HKEX"))
        return QStringLiteral("港元");
    return QString();
}

CRightsPopupWnd::CRightsPopupWnd(long long date, QWidget* parent)
    : QWidget(parent)
    , m_date(date)
{
    // Qt::Tool makes this a top-level window in spite of its parent, so its position is in screen
    // coordinates.
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("rightsPopup"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(6);

    const instrument_key shown = CGlobalVar::GetInstance()->GetInstrument();
    auto* dateLabel = new QLabel(
        CRightsDataCenter::ExchangeDate(date, shown.exchange).toString(QStringLiteral("yyyy-MM-dd")), this);
    dateLabel->setObjectName(QStringLiteral("dateTime"));
    m_layout->addWidget(dateLabel);
    m_currency = CurrencyOf(shown.exchange);

    const CRightsDataCenter::Dividends* dividends =
        CRightsDataCenter::GetInstance()->GetDividends(instrument_key(shown.exchange, shown.code));
    if (!dividends)
        return;
    // An exact match on the seconds, not on the calendar day.
    const auto events = dividends->find(date);
    if (events == dividends->end())
        return;
    for (const auto& event : events->second) {
        auto* line = new QLabel(FormatEvent(event.first, event.second, m_currency), this);
        line->setObjectName(QStringLiteral("event"));
        // Reply texts, shown as they are.
        line->setTextFormat(Qt::PlainText);
        m_layout->addWidget(line);
    }
}
