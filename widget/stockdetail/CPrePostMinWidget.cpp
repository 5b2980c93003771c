/*
 * Shows a minute chart for a type other than intraday, with a close button lying over it. A feed
 * object ties the chart to the quote data center, and ChangeMinuteType points it at an instrument.
 * Release gives up the feed and the chart while the widget may live on, so the methods that use
 * them check for null first. The close button only emits SigClose, and closing is left to whoever
 * receives it.
 */
#include "CPrePostMinWidget.h"

#include "CGlobalVar.h"
#include "CMarketTime.h"
#include "CQuoteCenterAPI.h"
#include "CStyleConfig.h"
#include "KestConfig.h"
#include "VornQtBridgeDataAndMinuteUI.h"
#include "VornQtUIComponentMinuteTrend.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>

namespace {

constexpr Qt::WindowFlags kFlags = Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;

VornQtGDIColor Opaque(const QColor& colour)
{
    return VornQtGDIColor(colour.red(), colour.green(), colour.blue(), 255);
}

} // namespace

CPrePostMinWidget::CPrePostMinWidget(QWidget* parent)
    : QWidget(parent, kFlags)
    , m_stack(new QStackedLayout)
    , m_mask(new QWidget(nullptr, kFlags))
    , m_closeBar(new QWidget(nullptr, kFlags))
    , m_closeButton(new QPushButton(QStringLiteral("关闭")))
{
    setObjectName(QStringLiteral("PrePostMinWidget"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_chart = new VornQtUIComponentMinuteTrend(4, Opaque(CStyleConfig::GetInstance()->PrePostMinBGColor()), false,
                                               false, nullptr);
    m_chart->setWindowFlags(kFlags);
    // Only the first ChangeMinuteType names the instrument; until then the feed stays idle.
    m_feed = new VornQtBridgeDataAndMinuteUI(m_chart, GetQuoteAPI()->GetQuoteDataCenter(), "SH", "000001",
                                             VornQtBridgeMinuteType_Intraday);

    m_mask->setObjectName(QStringLiteral("maskWidget"));
    // The mask lies above the chart and would otherwise take the mouse events meant for it.
    m_mask->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_closeBar->setFixedHeight(30);
    auto* barRow = new QHBoxLayout(m_closeBar);
    barRow->setContentsMargins(0, 5, 10, 0);
    barRow->setSpacing(0);
    barRow->setAlignment(Qt::AlignRight | Qt::AlignTop);
    barRow->addStretch();
    auto* closeWidget = new QWidget;
    closeWidget->setObjectName(QStringLiteral("closeWidget"));
    auto* closeRow = new QHBoxLayout(closeWidget);
    closeRow->setContentsMargins(0, 0, 0, 0);
    closeRow->setSpacing(0);
    closeRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_closeButton->setObjectName(QStringLiteral("PrePostBtn"));
    closeRow->addWidget(m_closeButton);
    barRow->addWidget(closeWidget);

    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->addWidget(m_chart);
    m_stack->addWidget(m_mask);
    m_stack->addWidget(m_closeBar);
    // With StackAll every page is visible and the current one is on top; the first page added, the
    // chart, would otherwise stay current and cover the button.
    m_stack->setCurrentWidget(m_closeBar);
    // Installing the layout makes the three pages children of this widget, which then deletes them
    // with itself.
    setLayout(m_stack);

    connect(m_closeButton, &QPushButton::clicked, this, &CPrePostMinWidget::SigClose);
    ApplyColorMode();
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CPrePostMinWidget::ApplyColorMode);
}

// This body runs before QWidget deletes its children, so the feed goes while the chart it was
// given still exists. After Release the pointer is null and the delete does nothing.
CPrePostMinWidget::~CPrePostMinWidget()
{
    // A feed never released (the program ends) still gives back what it holds.
    delete m_feed;
}

void CPrePostMinWidget::ChangeMinuteType(const VornQtBridgeMinuteType& type, const instrument_key& key)
{
    if (!m_feed || type == VornQtBridgeMinuteType_Intraday)
        return;
    m_feed->SetTimeZone(CMarketTime::TimeZone(CMarketTime::ZoneOf(key.exchange)));
    m_feed->ChangeMinuteInfo(key.exchange.toUtf8().toStdString(), key.code.toUtf8().toStdString(), type);
}

void CPrePostMinWidget::Release()
{
    if (m_feed) {
        // Unsubscribing is called at once, while both deletions wait for the event loop, the
        // feed's first. The pointers are cleared right away, so a second Release does nothing and
        // later colour changes skip the chart.
        m_feed->Unsubscribe();
        m_feed->deleteLater();
        m_feed = nullptr;
    }
    if (m_chart) {
        m_chart->deleteLater();
        m_chart = nullptr;
    }
}

void CPrePostMinWidget::ApplyColorMode()
{
    if (m_chart)
        m_chart->SetIsChineseSpecial(KestConfig::getInstance()->getColorMode() == QLatin1String("red_up"));
}
