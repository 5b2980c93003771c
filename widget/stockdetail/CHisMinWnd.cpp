/*
 * Ties a minute chart to a feed for one trading day. The instrument is fixed at construction,
 * SetHistoryDay creates the feed, and ReleaseFeed or the destructor ends it.
 */
#include "CHisMinWnd.h"

#include "CGlobalVar.h"
#include "CMarketTime.h"
#include "CQuoteCenterAPI.h"
#include "KestConfig.h"
#include "VornQtBridgeDataAndMinuteUI.h"

CHisMinWnd::CHisMinWnd(const instrument_key& key)
    : VornQtUIComponentMinuteTrend(4, VornQtGDIColor(13, 14, 20, 255), false, false, nullptr)
    , m_key(key)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    ApplyColorMode();
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CHisMinWnd::ApplyColorMode);
}

CHisMinWnd::~CHisMinWnd()
{
    delete m_feed;
}

void CHisMinWnd::SetHistoryDay(quint64 day)
{
    if (m_feed)
        return;
    m_feed = new VornQtBridgeDataAndMinuteUI(this, GetQuoteAPI()->GetQuoteDataCenter(),
                                             m_key.exchange.toUtf8().toStdString(),
                                             m_key.code.toUtf8().toStdString(), day);
    // The zone follows the instrument's exchange, not the user's computer.
    m_feed->SetTimeZone(CMarketTime::TimeZone(CMarketTime::ZoneOf(m_key.exchange)));
}

void CHisMinWnd::ReleaseFeed()
{
    if (!m_feed)
        return;
    // Unsubscribed at once, because the feed itself lives on until the event loop deletes it;
    // clearing the pointer keeps the destructor from deleting it again.
    m_feed->Unsubscribe();
    m_feed->deleteLater();
    m_feed = nullptr;
}

void CHisMinWnd::ApplyColorMode()
{
    SetIsChineseSpecial(KestConfig::getInstance()->getColorMode() == QLatin1String("red_up"));
}
