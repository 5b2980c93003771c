#include "CStatusBarWindow.h"

#include "CGlobalVar.h"
#include "CMarketTime.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "KestConfig.h"
#include "MarketTables.h"
#include "QuoteColorRole.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVariant>

namespace {

// Re-matches the style sheet after a dynamic property or the object name changed.
void Repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

const QList<instrument_key>& IndexGroup(int group)
{
    static const QList<instrument_key> none;
    const QList<instrument_key>* indices = IndexListMap.value(group);
    return indices ? *indices : none;
}

} // namespace

CStatusBarWindow::CStatusBarWindow(QWidget* parent)
    : CStatusBarWindow(GetQuoteAPI()->GetStatusObj(), GetQuoteAPI()->GetQuoteDataCenter(), parent)
{
}

CStatusBarWindow::CStatusBarWindow(CRequestObj* statusObj, VornQtQuoteDataCenter* dataCenter, QWidget* parent)
    : QWidget(parent)
{
    BuildForm();
    for (int group = 0; group < 3; ++group)
        m_items.append(QList<StatusIndexItem>{StatusIndexItem(), StatusIndexItem(), StatusIndexItem()});

    m_rotationTimer = new QTimer(this);
    m_rotationTimer->setObjectName(QStringLiteral("rotationTimer"));
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("clockTimer"));
    connect(m_rotationTimer, &QTimer::timeout, this, &CStatusBarWindow::SltTimerMarketUpdate);
    connect(m_clockTimer, &QTimer::timeout, this, &CStatusBarWindow::UpdateClock);
    if (statusObj) {
        connect(statusObj, &CRequestObj::quote_signal_dyna, this, &CStatusBarWindow::SltStatusDyna);
        connect(statusObj, &CRequestObj::quote_signal_status, this, &CStatusBarWindow::SltInstrumentStatus);
    }
    if (dataCenter) {
        connect(dataCenter, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ConnectToServer, this,
                [this](std::string, std::string) { SetConnected(true); });
        // Every end of a connection counts, not only a close by the server: a reset, a
        // time-out or a refused reconnection must not leave "已连接" standing.
        for (auto lost : {&VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_RemoteServerClosed,
                          &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_Disconnected,
                          &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ConnectFailed})
            connect(dataCenter, lost, this, [this](std::string, std::string) { SetConnected(false); });
    }
    m_rotationTimer->start(5000);
    m_clockTimer->start(1000);

    // The first group is shown and asked for at once, not after the first rotation: the
    // bar reads blank otherwise for the first seconds after login.
    ShowGroup();
    UpdateClock();
    RefreshIndexLabels();
    m_connected = dataCenter && dataCenter->IsSocketConnected();
    ShowSocketState();
}

void CStatusBarWindow::BuildForm()
{
    setWindowTitle(QStringLiteral("Form"));
    resize(1158, 676);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("CStatusBarWindow"));

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(20);
    row->setContentsMargins(10, 0, 15, 0);
    auto* left = new QHBoxLayout;
    left->setObjectName(QStringLiteral("leftHorLayout"));
    left->setSpacing(20);
    auto* right = new QHBoxLayout;
    right->setObjectName(QStringLiteral("rightHorLayout"));
    right->setSpacing(10);

    const char* const groupNames[3] = {"firstHorLayout", "secHorLayout", "thirdHorLayout"};
    const char* const prefixes[3] = {"first", "sec", "thr"};
    for (int k = 0; k < 3; ++k) {
        auto* group = new QHBoxLayout;
        group->setObjectName(QLatin1String(groupNames[k]));
        group->setSpacing(10);
        Ticker& ticker = m_tickers[k];
        const QString prefix = QLatin1String(prefixes[k]);
        ticker.name = new QLabel(this);
        ticker.name->setObjectName(prefix + QStringLiteral("_name"));
        ticker.value = new QPushButton(this);
        ticker.value->setObjectName(prefix + QStringLiteral("_num"));
        ticker.change = new QLabel(this);
        ticker.change->setObjectName(prefix + QStringLiteral("_change"));
        ticker.percent = new QLabel(this);
        ticker.percent->setObjectName(prefix + QStringLiteral("_Chg"));
        // The index service's texts, never markup.
        for (QLabel* label : {ticker.name, ticker.change, ticker.percent})
            label->setTextFormat(Qt::PlainText);
        group->addWidget(ticker.name);
        group->addWidget(ticker.value);
        group->addWidget(ticker.change);
        group->addWidget(ticker.percent);
        left->addLayout(group);
    }
    auto button = [this, right](const char* name) {
        auto* made = new QPushButton(this);
        made->setObjectName(QLatin1String(name));
        right->addWidget(made);
        return made;
    };
    m_timeBtn = button("timePushButton");
    m_usBtn = button("USPushButton");
    m_hkBtn = button("HKPushButton");
    m_cnBtn = button("CNPushButton");
    m_netBtn = button("NetPushButton");
    row->addLayout(left);
    row->addLayout(right);

    // The names the style sheet selects.
    for (Ticker& ticker : m_tickers) {
        ticker.name->setObjectName(QStringLiteral("indexName"));
        ticker.value->setObjectName(QStringLiteral("red_up"));
        ticker.change->setObjectName(QStringLiteral("indexNumLbe"));
        ticker.percent->setObjectName(QStringLiteral("indexNumLbe"));
    }
    m_timeBtn->setObjectName(QStringLiteral("timeBtn"));
    m_usBtn->setObjectName(QStringLiteral("USBtn"));
    m_hkBtn->setObjectName(QStringLiteral("HKBtn"));
    m_cnBtn->setObjectName(QStringLiteral("CNBtn"));
    m_netBtn->setObjectName(QStringLiteral("netBtn"));
    left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CStatusBarWindow::SetIntervals(int rotationMs, int clockMs)
{
    m_rotationTimer->start(rotationMs);
    m_clockTimer->start(clockMs);
}

QString CStatusBarWindow::ClockText(const QDateTime& moment)
{
    // Labelled CN, so China's time wherever the machine is.
    return CMarketTime::InZone(moment, CMarketTime::Zone::China).toString(QStringLiteral("'CN' MM/dd hh:mm:ss "));
}

void CStatusBarWindow::SltTimerMarketUpdate()
{
    m_currentGroup = (m_currentGroup + 1) % 3;
    ShowGroup();
}

void CStatusBarWindow::ShowGroup()
{
    const QList<instrument_key>& indices = IndexGroup(m_currentGroup);
    for (int k = 0; k < 3 && k < indices.size(); ++k)
        m_items[m_currentGroup][k].name = indices[k].name;
    // The status request object answers with the group's quotes; the labels follow them.
    emit CGlobalVar::GetInstance()->Signal_ChangeIndex(static_cast<EStatusIndexType>(m_currentGroup));
}

void CStatusBarWindow::SltStatusDyna(CDynaShowInfo* pShowInfo, VornQtQuoteDataCenterCommonInfo commonInfo)
{
    if (pShowInfo) {
        const QString exchange = QString::fromStdString(commonInfo.exchange);
        const QString code = QString::fromStdString(commonInfo.code);
        for (int group = 0; group < 3; ++group) {
            const QList<instrument_key>& indices = IndexGroup(group);
            for (int k = 0; k < 3 && k < indices.size(); ++k) {
                if (indices[k].exchange != exchange || indices[k].code != code)
                    continue;
                StatusIndexItem& item = m_items[group][k];
                item.value = pShowInfo->m_items[CDynaShowInfo::LAST_PRICE].text;
                item.change = pShowInfo->m_items[CDynaShowInfo::CHANGE].text;
                item.changePercent = pShowInfo->m_items[CDynaShowInfo::CHANGE_PERCENT].text;
                item.colorRole = QuoteColorRole(pShowInfo->m_items[CDynaShowInfo::LAST_PRICE].colorIndex);
            }
        }
    }
    RefreshIndexLabels();
}

void CStatusBarWindow::RefreshIndexLabels()
{
    KestConfig* config = KestConfig::getInstance();
    const QString mode = config->getColorMode();
    for (int k = 0; k < 3; ++k) {
        const StatusIndexItem& item = m_items[m_currentGroup][k];
        const Ticker& ticker = m_tickers[k];
        const QString colour = config->getColor(static_cast<ColorType>(item.colorRole)).name();
        ticker.name->setText(item.name);
        ticker.value->setObjectName(mode);
        ticker.value->setProperty("_color_type", QVariant(QStringLiteral("%1").arg(item.colorRole)));
        Repolish(ticker.value);
        ticker.value->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(colour));
        ticker.value->setText(item.value);
        ticker.change->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(colour));
        ticker.change->setText(item.change);
        ticker.percent->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(colour));
        ticker.percent->setText(item.changePercent);
    }
}

void CStatusBarWindow::SltInstrumentStatus(CInstrumentStatusShowInfo* pShowInfo,
                                           VornQtQuoteDataCenterCommonInfo commonInfo)
{
    if (!pShowInfo)
        return;
    const QString exchange = QString::fromStdString(commonInfo.exchange);
    const QString code = QString::fromStdString(commonInfo.code);
    const std::pair<int, QPushButton*> markets[] = {
        {QUOTECENTER::STATUS_INDEX_US, m_usBtn},
        {QUOTECENTER::STATUS_INDEX_HK, m_hkBtn},
        {QUOTECENTER::STATUS_INDEX_CN, m_cnBtn},
    };
    for (const auto& [market, button] : markets) {
        const instrument_key reference = DefaultInstrumentMap.value(market);
        if (reference.exchange == exchange && reference.code == code) {
            button->setText(pShowInfo->m_strStatus);
            return;
        }
    }
}

void CStatusBarWindow::UpdateClock()
{
    m_timeBtn->setText(ClockText(QDateTime::currentDateTime()));
}

void CStatusBarWindow::SetConnected(bool connected)
{
    m_connected = connected;
    ShowSocketState();
}

void CStatusBarWindow::ShowSocketState()
{
    m_netBtn->setProperty("_online", QVariant(m_connected));
    m_netBtn->setText(m_connected ? QStringLiteral("已连接") : QStringLiteral("已断开"));
    Repolish(m_netBtn);
}
