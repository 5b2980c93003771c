/*
 * Builds and feeds the header of a stock page: name, price, currency badge, market status,
 * extended-hours strip, and the warning, watch-list and trade buttons. Quote signals reach the Slt
 * slots, which copy display texts into members; the Refresh methods write those members into the
 * widgets and can be repeated at any time, as on a resize. CGlobalVar has to hold the new
 * instrument before SetInstrumentType is called, because the time zone and the tradability query
 * read it there. The price shares its row with other texts, so FitPrice measures the row after
 * they change and may shrink the price font.
 */
#include "CBasicInfoWnd.h"

#include "CAddWarningDlg.h"
#include "CFinancingInfoWnd.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CInstrumentListCenter.h"
#include "CMarketTime.h"
#include "COptionalHandler.h"
#include "CQuoteCenterAPI.h"
#include "CReqPortfolioSymbolST.h"
#include "CRequestObj.h"
#include "CRspPortfolioSymbolST.h"
#include "CStyleConfig.h"
#include "CToast.h"
#include "CToolTipCenter.h"
#include "CUserMngCenter.h"
#include "CWarningRecordCache.h"
#include "DelayRequest.h"
#include "KestConfig.h"
#include "MarketTables.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenterCommonInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kFeedbackSeconds = 2;
constexpr int kTradableNoticeSeconds = 3;
const QPoint kToastOffset(103, 78);

// Colour index of a display item (0 rising, 1 falling) as a colour role of KestConfig.
int TrendOf(int colorIndex)
{
    // The result serves both as the ColorType of a text and as the _color_type property of the
    // arrow: 1 for rising, 2 for falling, 0 for any other index.
    return colorIndex == 0 ? 1 : colorIndex == 1 ? 2 : 0;
}

// For these types the financing strip, the currency badge and the warning button are hidden.
bool HidesQuoteExtras(int type)
{
    return type == INSTRUMENT_OTHER || type == INSTRUMENT_UNUSED || type == INSTRUMENT_SECTOR;
}

void Repolish(QWidget* widget)
{
    // Style sheet rules that select on a property or object name are not evaluated again when that
    // value changes; taking the style off and putting it back forces it.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // A rule of the new state may change the padding: the layout must ask again.
    widget->updateGeometry();
}

// What a row's shown widgets ask for side by side: the row's own cached size hint still
// holds the widths from before their latest texts.
int WidthAsked(const QLayout* row)
{
    int width = 0;
    int parts = 0;
    for (int k = 0; k < row->count(); ++k) {
        QLayoutItem* item = row->itemAt(k);
        int asked = 0;
        if (const QWidget* widget = item->widget()) {
            // isHidden reports an explicit hide. isVisible would also be false while the window
            // itself is not yet shown, and the row would then measure as empty.
            if (widget->isHidden())
                continue;
            asked = qMax(widget->sizeHint().width(), widget->minimumWidth());
        } else if (const QLayout* inner = item->layout()) {
            // Groups nest inside rows, so the inner layout is measured the same way, with its own
            // margins and spacing.
            asked = WidthAsked(inner);
        } else {
            continue; // a stretch asks for nothing
        }
        width += asked;
        ++parts;
    }
    const QMargins margins = row->contentsMargins();
    // Three parts of 60, 20 and 40 with spacing 10 and side margins of 10 give 120 + 20 + 20 =
    // 160. A negative spacing counts as none.
    return width + qMax(0, parts - 1) * qMax(0, row->spacing()) + margins.left() + margins.right();
}

QLabel* NewLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Every text here comes from a server: never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* NewButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // A click on a header button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QHBoxLayout* NewRow(const char* name, int left, int top, int right, int bottom, int spacing)
{
    // The layout is created without a parent; it gets its owner when BuildForm adds it to the main
    // layout.
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setContentsMargins(left, top, right, bottom);
    row->setSpacing(spacing);
    return row;
}

QHBoxLayout* NewGroup(const char* name, std::initializer_list<QWidget*> widgets, int spacing = -1)
{
    auto* group = new QHBoxLayout;
    group->setObjectName(QLatin1String(name));
    // The default of -1 leaves the spacing to the style.
    if (spacing >= 0)
        group->setSpacing(spacing);
    for (QWidget* widget : widgets)
        group->addWidget(widget);
    return group;
}

} // namespace

CBasicInfoWnd::CBasicInfoWnd(QWidget* parent, CRequestObj* source)
    : QWidget(parent)
{
    // BuildForm puts this widget into the main layout, so it has to exist before that call.
    m_financing = new CFinancingInfoWnd(this);
    m_financing->setObjectName(QStringLiteral("financingwidget"));
    m_optional = new COptionalHandler(this);
    BuildForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    for (QWidget* widget : {static_cast<QWidget*>(m_warning), static_cast<QWidget*>(m_optionalBtn),
                            static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_fastTrade)})
        widget->setCursor(Qt::PointingHandCursor);
    m_currency->setCursor(Qt::WhatsThisCursor);
    for (QWidget* widget : {static_cast<QWidget*>(m_warning), static_cast<QWidget*>(m_optionalBtn),
                            static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_fastTrade),
                            static_cast<QWidget*>(m_currency)})
        CToolTipCenter::GetInstance()->RegisterWidget(0, widget);
    // eventFilter uses these two sets to tell which chart a click asks for, and RefreshExtended
    // shows and hides the second one as a unit. They hold pointers made by BuildForm, so they are
    // filled after it.
    m_regularSet = {m_price, m_arrow, m_currency, m_increase, m_percentage, m_status, m_allTime, m_timeName};
    m_extendedSet = {m_preMkt, m_preMktPrice, m_preMktIncrease, m_preMktPercentage, m_preMktTime, m_preMktTimeArea};
    for (QWidget* widget : qAsConst(m_extendedSet))
        widget->setCursor(Qt::PointingHandCursor);
    for (QWidget* widget : m_regularSet + m_extendedSet)
        widget->installEventFilter(this);

    // Brings the widgets in line with the members' initial values before the first quote arrives.
    // RefreshPrice stands before RefreshCurrency because the latter may measure the price label.
    RefreshName();
    RefreshPrice();
    RefreshPriceColor();
    RefreshReferencePrice();
    RefreshCurrency();
    RefreshOptional();
    RefreshWarning();
    RefreshExtended();

    // Without a given source the shared handicap object is used. If there is no quote API either,
    // source stays null and ConnectSignals still connects the buttons and the global signals.
    if (!source) {
        if (CQuoteCenterAPI* api = GetQuoteAPI())
            source = api->GetHandicapObj();
    }
    ConnectSignals(source);
}

CBasicInfoWnd::~CBasicInfoWnd() = default;

void CBasicInfoWnd::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CBasicInfoWnd"));
    setWindowTitle(QCoreApplication::translate("CBasicInfoWnd", "Form"));

    m_id = NewLabel("labelId", this);
    m_name = NewLabel("labelName", this);
    // The name is elided to the room left; the label must not ask for more.
    m_name->setMinimumWidth(1);
    m_warning = NewButton("btnWarning", this);
    m_optionalBtn = NewButton("pushButtonoptional", this);
    m_price = NewLabel("labelprice", this);
    m_arrow = NewButton("pushButtonarrow", this);
    m_currency = NewButton("pushBtnCurrency", this);
    m_increase = NewLabel("labelincrease", this);
    m_percentage = NewLabel("labelpercentage", this);
    m_status = NewLabel("labelstatus", this);
    m_allTime = NewLabel("labelalltime", this);
    m_timeName = NewLabel("labeltimename", this);
    m_fastTrade = NewButton("fastTradeBtn", this);
    m_fastTrade->setText(QStringLiteral("交易"));
    m_preMkt = NewLabel("labelpremkt", this);
    m_preMktPrice = NewLabel("labelpremktprice", this);
    m_preMktIncrease = NewLabel("labelpremktincrease", this);
    m_preMktPercentage = NewLabel("labelpremktpercentage", this);
    m_preMktTime = NewLabel("labelpremkttime", this);
    m_preMktTimeArea = NewLabel("labelpremkttimearea", this);

    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("mainVerticalLayout"));
    main->setContentsMargins(0, 5, 0, 0);
    main->setSpacing(0);

    QHBoxLayout* row1 = NewRow("horizontalLayout_2", 10, 0, 10, 0, 10);
    QHBoxLayout* nameGroup = NewGroup("horizontalLayout", {m_id, m_name});
    // The stretch of 1 gives the name group the spare width, which keeps the two buttons at the
    // right edge.
    row1->addLayout(nameGroup, 1);
    row1->setAlignment(nameGroup, Qt::AlignLeft | Qt::AlignVCenter);
    row1->addWidget(m_warning);
    row1->addWidget(m_optionalBtn);
    main->addLayout(row1);

    QHBoxLayout* row2 = NewRow("horizontalLayout_3", 10, 0, 10, 0, 10);
    // FitPrice needs this row later to measure what stands beside the price.
    m_priceRow = row2;
    row2->addLayout(NewGroup("horizontalLayout_6", {m_price, m_arrow}, 3));
    row2->addLayout(NewGroup("horizontalLayout_7", {m_currency}));
    row2->addWidget(m_increase);
    row2->addWidget(m_percentage);
    row2->addStretch(1);
    main->addLayout(row2);
    main->setAlignment(row2, Qt::AlignLeft | Qt::AlignVCenter);

    QHBoxLayout* row3 = NewRow("horizontalLayout_4", 10, 0, 10, 0, 10);
    row3->addLayout(NewGroup("horizontalLayout_11", {m_status, m_allTime, m_timeName}));
    row3->addStretch(1);
    row3->addLayout(NewGroup("horizontalLayout_10", {m_fastTrade}));
    main->addLayout(row3);

    QHBoxLayout* row4 = NewRow("horizontalLayout_5", 10, 4, 10, 4, 0);
    row4->addLayout(NewGroup("horizontalLayout_9", {m_preMkt, m_preMktPrice, m_preMktIncrease, m_preMktPercentage}, 8));
    row4->addStretch(1);
    row4->addLayout(NewGroup("horizontalLayout_8", {m_preMktTime, m_preMktTimeArea}));
    main->addLayout(row4);

    main->addWidget(m_financing);
}

void CBasicInfoWnd::ConnectSignals(CRequestObj* source)
{
    if (source) {
        connect(source, &CRequestObj::quote_signal_static, this, &CBasicInfoWnd::SltBaseinfoStatic);
        connect(source, &CRequestObj::quote_signal_dyna, this, &CBasicInfoWnd::SltBaseinfoDyna);
        connect(source, &CRequestObj::quote_signal_status, this, &CBasicInfoWnd::SltQuoteStatus);
        connect(source, &CRequestObj::quote_signal_stock_detail, this, &CBasicInfoWnd::SltStockDetail);
        connect(source, &CRequestObj::quote_signal_predyna, this, &CBasicInfoWnd::SltPreDyna);
        connect(source, &CRequestObj::quote_signal_postdyna, this, &CBasicInfoWnd::SltPostDyna);
    }
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    // The signal carries the new state, so the button follows changes made elsewhere without
    // asking the list again.
    connect(hub, &CGlobalSignal::Signal_ChangeOptinal, this, [this](bool added) {
        m_inOptional = added;
        RefreshOptional();
    });
    connect(m_optionalBtn, &QPushButton::clicked, this, [this] {
        // The position is computed at each click, since the window may have moved since the last
        // one.
        m_optional->m_toastPos = ToastPos();
        m_optional->SltOptional();
    });
    connect(m_warning, &QPushButton::clicked, this, &CBasicInfoWnd::OpenWarningDialog);
    connect(hub, &CGlobalSignal::Signal_WarningFeedback, this, &CBasicInfoWnd::SltWarningFeedback);
    connect(hub, &CGlobalSignal::Signal_WarningRefresh, this, &CBasicInfoWnd::RefreshWarning);
    connect(m_fastTrade, &QPushButton::clicked, this, &CBasicInfoWnd::FastTrade);
    connect(hub, &CGlobalSignal::Signal_QueryIsTradable, this, &CBasicInfoWnd::QueryTradable);
}

bool CBasicInfoWnd::UsesUsTime(int type, const QString& exchange)
{
    // A sector counts as US when its exchange is exactly "USSECTOR"; the comparison is
    // case-sensitive.
    return type == INSTRUMENT_US || (type == INSTRUMENT_SECTOR && exchange == QLatin1String("USSECTOR"));
}

void CBasicInfoWnd::SetInstrumentType(int type)
{
    // Set before anything else, because the calls below decide by m_type what to show and which
    // zone to use.
    m_type = type;
    QueryTradable();
    const bool us = UsesUsTime(type, CGlobalVar::GetInstance()->GetInstrument().exchange);
    m_timeName->setText(us ? QStringLiteral("(美东时间)") : QStringLiteral("(北京时间)"));
    m_preMktTimeArea->setText(us ? QStringLiteral(" 美东时间") : QStringLiteral(" 北京时间"));
    // The strip of the previous instrument must not stand under one that has none.
    if (HidesQuoteExtras(type))
        m_financing->hide();
    RefreshName();
    // The previous instrument's market status is no statement about this one.
    m_statusText.clear();
    m_phase = BIDDING_NONE;
    m_phaseTag.clear();
    // Both records are emptied so that the strip cannot show the pre-market or after-hours prices
    // of the instrument just left.
    m_pre = ExtendedRecord();
    m_post = ExtendedRecord();
    RefreshExtended();
    // The quote time is written in the zone the new caption names.
    RefreshPrice();
    FitPrice();
}

void CBasicInfoWnd::SltBaseinfoStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info)
        return;
    const QString exchange = QString::fromStdString(common.exchange);
    const QString code = QString::fromStdString(common.code);
    m_nameText = info->m_items[CStaticShowInfo::NAME].text;
    // The id is built from the upper-case exchange, while the watch-list lookup below takes the
    // exchange as it was received.
    m_displayId = CGlobalVar::GetInstance()->GetInstrumentId(exchange.toUpper(), code);
    // Futures take their currency from the stock detail instead, in SltStockDetail; writing it
    // here as well would let the two sources overwrite each other.
    if (m_type != INSTRUMENT_FUTURES)
        m_currencyText = info->m_items[CStaticShowInfo::CURRENCY].text;
    m_moneyType = info->m_nMoneyType;
    m_inOptional = CInstrumentListCenter::GetInstance()->HasOptional(exchange, code);
    RefreshName();
    RefreshCurrency();
    RefreshOptional();
    RefreshWarning();
}

void CBasicInfoWnd::SltBaseinfoDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!info)
        return;
    // The colour index of the last price sets the trend for the whole row, including change and
    // percentage. The extended-hours strip takes its trend from the change item instead.
    const tagQuoteShowInfo& last = info->m_items[CDynaShowInfo::LAST_PRICE];
    m_lastPrice = last.text;
    m_change = info->m_items[CDynaShowInfo::CHANGE].text;
    m_changePercent = info->m_items[CDynaShowInfo::CHANGE_PERCENT].text;
    m_time = info->m_time;
    m_trend = TrendOf(last.colorIndex);
    // The order matters: the currency tooltip quotes the reference price, and FitPrice, reached
    // through RefreshCurrency when the badge shows, measures the price text that RefreshPrice has
    // just set.
    RefreshReferencePrice();
    RefreshPrice();
    RefreshCurrency(); // fits the price to the row's new texts
    RefreshPriceColor();
}

void CBasicInfoWnd::SltQuoteStatus(CInstrumentStatusShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!info)
        return;
    m_statusText = info->m_strStatus;
    m_phase = int(info->m_eBidding);
    // Other phases leave the tag as it was, which does not show because RefreshExtended hides the
    // strip for them.
    if (m_phase == BIDDING_PRE_MARKET)
        m_phaseTag = QStringLiteral("[盘前]");
    else if (m_phase == BIDDING_AFTER_HOURS)
        m_phaseTag = QStringLiteral("[盘后]");
    RefreshExtended();
}

void CBasicInfoWnd::ExtendedFrom(const CDynaShowInfo& info, ExtendedRecord& record)
{
    record.price = info.m_items[CDynaShowInfo::LAST_PRICE].text;
    record.change = info.m_items[CDynaShowInfo::CHANGE].text;
    record.percent = info.m_items[CDynaShowInfo::CHANGE_PERCENT].text;
    record.time = info.m_time;
    record.trend = TrendOf(info.m_items[CDynaShowInfo::CHANGE].colorIndex);
}

void CBasicInfoWnd::SltPreDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!info)
        return;
    ExtendedFrom(*info, m_pre);
    RefreshExtended();
}

void CBasicInfoWnd::SltPostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!info)
        return;
    ExtendedFrom(*info, m_post);
    RefreshExtended();
}

void CBasicInfoWnd::SltStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!info)
        return;
    const CRspStockDetail::StStockDetail& detail = info->m_detail;
    // An instrument the back end knows nothing of keeps the name its static data gave.
    if (!detail.name.empty())
        m_nameText = QString::fromStdString(detail.name);
    RefreshName();
    // A rate that is no number leaves the one before.
    bool ok = false;
    const double usd = QString::fromStdString(detail.usd_cny_rate).toDouble(&ok);
    if (ok && std::isfinite(usd))
        m_usdRate = usd;
    const double hkd = QString::fromStdString(detail.hkd_cny_rate).toDouble(&ok);
    if (ok && std::isfinite(hkd))
        m_hkdRate = hkd;
    // The counterpart of the futures test in SltBaseinfoStatic. It has to come before
    // RefreshCurrency, which writes this text into the badge.
    if (m_type == INSTRUMENT_FUTURES)
        m_currencyText = QString::fromStdString(detail.currency);
    RefreshReferencePrice();
    RefreshCurrency();
    // Decided again on each reply, since SetInstrumentType hides the strip but does not show it:
    // the strip returns when the detail of an instrument that has one arrives.
    if (HidesQuoteExtras(m_type)) {
        m_financing->hide();
    } else {
        m_financing->show();
        m_financing->SetStockDetail(info, m_type);
    }
}

void CBasicInfoWnd::SltWarningFeedback(double code, const QString& text)
{
    // The code arrives as a double, so zero is tested with a tolerance: 0.0 is a success, while 1
    // or -1 is a failure.
    ShowToast(code > -1e-6 && code < 1e-6, text, kFeedbackSeconds);
}

QPoint CBasicInfoWnd::ToastPos() const
{
    // Toasts are placed in screen coordinates, at a fixed offset from the header's top left
    // corner.
    return mapToGlobal(QPoint(0, 0)) + kToastOffset;
}

void CBasicInfoWnd::ShowToast(bool success, const QString& text, int seconds)
{
    auto* toast = new CToast;
    toast->setObjectName(QStringLiteral("headerToast"));
    CStyleConfig* style = CStyleConfig::GetInstance();
    toast->SetIcon(success ? style->IconToastSuccess() : style->IconToastFail());
    toast->SetText(text);
    toast->move(ToastPos());
    toast->ShowFor(seconds);
}

QString CBasicInfoWnd::TimeText(int64_t seconds, const QString& format) const
{
    // A time that is missing or zero gives an empty text instead of a date in 1970.
    if (seconds <= 0)
        return QString();
    // The zone the caption names.
    const CMarketTime::Zone zone = UsesUsTime(m_type, CGlobalVar::GetInstance()->GetInstrument().exchange)
                                       ? CMarketTime::Zone::NewYork
                                       : CMarketTime::Zone::China;
    return CMarketTime::FromSecsSinceEpoch(seconds, zone).toString(format);
}

void CBasicInfoWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both the elided name and the price size depend on width(), so each resize works them out
    // again from the full texts.
    RefreshName();
    FitPrice();
}

void CBasicInfoWnd::RefreshName()
{
    m_id->setText(m_displayId);
    m_name->setToolTip(m_nameText);
    // With a width of 360, an id of 60 and two shown buttons of 24 each, the name gets 360 - 60 -
    // 50 - 48 = 202 pixels. A hidden button gives its room to the name.
    int available = width() - m_id->sizeHint().width() - 50;
    if (!m_warning->isHidden())
        available -= m_warning->sizeHint().width();
    if (!m_optionalBtn->isHidden())
        available -= m_optionalBtn->sizeHint().width();
    const QFontMetrics metrics(m_name->font());
    const bool tooWide = metrics.horizontalAdvance(m_nameText) > available;
    // Elision starts from m_nameText and not from the label's text, so the name grows back when
    // the window widens. In a very narrow window available turns negative, hence the lower bound
    // of 0. The tooltip keeps the full name.
    m_name->setText(tooWide ? metrics.elidedText(m_nameText, Qt::ElideRight, qMax(0, available)) : m_nameText);
}

void CBasicInfoWnd::RefreshPrice()
{
    m_price->setText(m_lastPrice);
    m_increase->setText(m_change);
    m_percentage->setText(m_changePercent);
    m_allTime->setText(TimeText(m_time, QStringLiteral("MM-dd HH:mm:ss")));
}

void CBasicInfoWnd::RefreshPriceColor()
{
    const QString colour = KestConfig::getInstance()->getColor(ColorType(m_trend)).name();
    const QString sheet = QStringLiteral("QLabel{color:%1;}").arg(colour);
    for (QLabel* label : {m_increase, m_percentage})
        label->setStyleSheet(sheet);
    // setStyleSheet replaces the whole sheet, so the fitted size has to be written along with the
    // colour each time, or a colour change would undo it. An m_pricePx of 0 means that the style's
    // own size applies.
    m_price->setStyleSheet(m_pricePx > 0 ? QStringLiteral("QLabel{color:%1;font-size:%2px;}").arg(colour).arg(m_pricePx)
                                         : sheet);
    // The colour mode becomes the arrow's object name and the trend its property; Repolish then
    // lets style rules on either take effect.
    m_arrow->setObjectName(KestConfig::getInstance()->getColorMode());
    m_arrow->setProperty("_color_type", QStringLiteral("%1").arg(m_trend));
    Repolish(m_arrow);
}

void CBasicInfoWnd::FitPrice()
{
    // Every digit of the price shows: where the row has no room for it at the style's size
    // (a four-digit price beside its badge and changes in the panel's width), it is written
    // smaller rather than cut under its arrow.
    constexpr int kSmallestPx = 14;
    if (!m_priceRow)
        return;
    // The style's size is read once, before this method has applied a smaller one. Reading it
    // later would return the shrunken size, and the price could not grow back.
    if (m_priceStylePx <= 0) {
        m_price->ensurePolished();
        m_priceStylePx = QFontInfo(m_price->font()).pixelSize();
    }
    const QString text = m_price->text();
    // What the label asks for beyond its text, such as padding; it stays the same while the font
    // shrinks.
    const int chrome = m_price->sizeHint().width() - m_price->fontMetrics().horizontalAdvance(text);
    // For a header 320 wide, a row asking for 340 and a price label of 120 with 110 of text:
    // chrome is 10 and room is 320 - (340 - 120) - 10 = 90.
    const int room = width() - (WidthAsked(m_priceRow) - m_price->sizeHint().width()) - chrome;
    QFont font = m_price->font();
    int px = m_priceStylePx;
    font.setPixelSize(px);
    // The search starts from the style's size on each call and goes down one pixel at a time,
    // until the text fits or kSmallestPx is reached. At that limit the text may still be wider
    // than the room.
    while (px > kSmallestPx && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(--px);
    const int fitted = px < m_priceStylePx ? px : 0;
    // An unchanged size ends here, which avoids setting the style sheets again on each quote.
    if (fitted == m_pricePx)
        return;
    m_pricePx = fitted;
    RefreshPriceColor();
}

void CBasicInfoWnd::RefreshReferencePrice()
{
    bool ok = false;
    const double price = m_lastPrice.toDouble(&ok);
    // A price of 10 with money type 2 and a dollar rate of 7.1 gives "71.000"; type 3 uses the
    // Hong Kong dollar rate. Other types, and a price text that is no number, pass the last price
    // through unchanged.
    if (ok && (m_moneyType == 2 || m_moneyType == 3))
        m_referencePrice = QString::number(price * (m_moneyType == 2 ? m_usdRate : m_hkdRate), 'f', 3);
    else
        m_referencePrice = m_lastPrice;
}

void CBasicInfoWnd::RefreshCurrency()
{
    // An empty badge only takes room from the price.
    if (HidesQuoteExtras(m_type) || m_currencyText.isEmpty()) {
        m_currency->hide();
        return;
    }
    // Shown before FitPrice runs, because WidthAsked skips hidden widgets and would hand the
    // badge's room to the price.
    m_currency->show();
    m_currency->setText(m_currencyText);
    // Money type 1 and the unit "点" have no conversion to offer, so they get neither the icon nor
    // the tooltip; Qt shows no tooltip for an empty text.
    const bool noIcon = m_moneyType == 1 || m_currencyText == QStringLiteral("点");
    m_currency->setProperty("_has_icon", noIcon ? 0 : 1);
    m_currency->setToolTip(noIcon ? QString() : QStringLiteral("参考人民币：%1").arg(m_referencePrice));
    Repolish(m_currency);
    // Runs last, since both the new text and the icon state can change the width of the badge.
    FitPrice();
}

void CBasicInfoWnd::RefreshOptional()
{
    // The property is the reverse of the flag: 0 when the instrument is in the list, 1 when it can
    // be added. RefreshWarning uses the same coding.
    m_optionalBtn->setProperty("change_state", m_inOptional ? 0 : 1);
    m_optionalBtn->setToolTip(m_inOptional ? QStringLiteral("从自选股中删除") : QStringLiteral("添加到自选股"));
    Repolish(m_optionalBtn);
}

instrument_key CBasicInfoWnd::WarningKey()
{
    instrument_key key = CGlobalVar::GetInstance()->GetInstrument();
    // The cache lookup and the warning dialog both take their key from here, so they agree on the
    // form of the code.
    key.code = CHkCode::ToListCode(key.exchange, key.code);
    return key;
}

void CBasicInfoWnd::RefreshWarning()
{
    if (HidesQuoteExtras(m_type)) {
        m_warning->hide();
        return;
    }
    m_warning->show();
    m_hasWarning = CWarningRecordCache::GetInstance()->Contains(WarningKey());
    m_warning->setProperty("change_state", m_hasWarning ? 0 : 1);
    m_warning->setToolTip(QStringLiteral("预警设置"));
    Repolish(m_warning);
}

bool CBasicInfoWnd::HasPrice(const QString& price)
{
    // Prices come as formatted text; these two spellings of zero mean that there is no
    // extended-hours price.
    return price != QLatin1String("0.000") && price != QLatin1String("0");
}

void CBasicInfoWnd::RefreshExtended()
{
    m_status->setText(m_statusText);
    m_status->setVisible(!m_statusText.isEmpty());
    // Hides the strip first and shows it again only when the type, the phase and the price allow
    // it, so no earlier state survives a change of phase.
    for (QWidget* widget : qAsConst(m_extendedSet))
        widget->hide();
    bool shown = false;
    if (m_type == INSTRUMENT_US) {
        if (m_phase == BIDDING_PRE_MARKET && HasPrice(m_pre.price)) {
            shown = true;
        } else if (m_phase == BIDDING_AFTER_HOURS && HasPrice(m_post.price)) {
            // The labels below are filled from m_pre alone, so the after-hours record is copied
            // into it. The next SltPreDyna overwrites the copy.
            m_pre = m_post;
            shown = true;
        }
    }
    if (shown) {
        for (QWidget* widget : qAsConst(m_extendedSet))
            widget->show();
    }
    m_preMkt->setText(m_phaseTag);
    m_preMktPrice->setText(m_pre.price);
    m_preMktIncrease->setText(m_pre.change);
    m_preMktPercentage->setText(m_pre.percent);
    m_preMktTime->setText(TimeText(m_pre.time, QStringLiteral("HH:mm")));
    const QString sheet = QStringLiteral("QLabel{color:%1;}")
                              .arg(KestConfig::getInstance()->getColor(ColorType(m_pre.trend)).name());
    for (QLabel* label : {m_preMktPrice, m_preMktIncrease, m_preMktPercentage})
        label->setStyleSheet(sheet);
}

void CBasicInfoWnd::OpenWarningDialog()
{
    CAddWarningDlg dialog(nullptr);
    dialog.SetInstrument(WarningKey());
    // exec blocks here until the dialog closes, while signals keep arriving; the button follows
    // through Signal_WarningRefresh.
    dialog.exec();
}

void CBasicInfoWnd::FastTrade()
{
    // Set before the signal is emitted, so that slots called directly by it already find the flag.
    CGlobalSignal::GetInstance()->SetIsFastTradeReq(true);
    // The fast-trade tab trades the page's instrument by itself; the trade window keeps its own.
    emit CGlobalSignal::GetInstance()->Signal_FastTrade();
}

bool CBasicInfoWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const instrument_key shown = CGlobalVar::GetInstance()->GetInstrument();
        CGlobalSignal* hub = CGlobalSignal::GetInstance();
        // The price row opens the intraday chart; the strip opens the pre-market or after-hours
        // chart, matching the current phase.
        if (m_regularSet.contains(widget)) {
            emit hub->Signal_ChangeMinuteType(VornQtBridgeMinuteType_Intraday, shown);
        } else if (m_extendedSet.contains(widget)) {
            if (m_phase == BIDDING_PRE_MARKET && HasPrice(m_pre.price))
                emit hub->Signal_ChangeMinuteType(VornQtBridgeMinuteType_PreMarket, shown);
            else if (m_phase == BIDDING_AFTER_HOURS && HasPrice(m_post.price))
                emit hub->Signal_ChangeMinuteType(VornQtBridgeMinuteType_PostMarket, shown);
        }
    }
    // The press is passed on and not consumed, so the watched buttons still react to it.
    return QWidget::eventFilter(watched, event);
}

void CBasicInfoWnd::QueryTradable()
{
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    // Other brokers, or a missing trade token, end here without a request, and the trade button
    // stays as it is.
    if (user.broker_type != EmBroker_KestSaxo || CGetTradeClientToken::GetInstance()->GetTradeClientToken().empty())
        return;
    const instrument_key shown = CGlobalVar::GetInstance()->GetInstrument();
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqPortfolioSymbolST>();
    request.token = user.token;
    request.symbol = shown.code.toStdString();
    request.exchange = ExchangeToMarket.value(shown.exchange.toUpper()).toStdString();
    // The reply handler receives just a code, so the instrument asked about is kept under the
    // request's address.
    m_tradableAsked.insert(&request, shown);
    connect(&request, &CHttpRequest::SigResponse, this, [this, asked = &request](int code, const std::string&) {
        // take removes the entry as it reads it, so the map holds nothing for an answered request.
        const instrument_key key = m_tradableAsked.take(asked);
        OnTradable(key, code);
    });
    // A request destroyed without a reply would leave its address behind, and a later request
    // could be created at the same place. Only the address is used here, since the object is
    // already being destroyed.
    connect(&request, &QObject::destroyed, this, [this](QObject* gone) { m_tradableAsked.remove(gone); });
    // Queued last, after the fields are filled and the reply is connected.
    DelayRequest::getInstance()->registerReqObj(&request);
}

void CBasicInfoWnd::OnTradable(const instrument_key& asked, int code)
{
    if (code != 0)
        return;
    // The queue sends one request a second: a reply about an instrument the user has left
    // must not decide the button of the one now shown.
    const instrument_key shown = CGlobalVar::GetInstance()->GetInstrument();
    if (asked.exchange != shown.exchange || asked.code != shown.code)
        return;
    // lock turns the weak reference into one that keeps the response alive while it is read; it is
    // null if the response is gone.
    const std::shared_ptr<CRspPortfolioSymbolST> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspPortfolioSymbolST>().lock();
    if (!reply || !reply->Accepted())
        return;
    const CRspPortfolioSymbolST::StPortfolIOSymbolST record = reply->GetStPortfolIOSymbolST(
        asked.code.toStdString(), ExchangeToMarket.value(asked.exchange.toUpper()).toStdString());
    // An empty uic or "0" means that the account cannot trade the instrument. The button, the
    // global signal and the notice all follow this one value.
    const bool tradable = !record.uic.empty() && record.uic != "0";
    m_fastTrade->setVisible(tradable);
    emit CGlobalSignal::GetInstance()->Signal_IsTradable(tradable);
    if (!tradable)
        ShowToast(false, QStringLiteral("当前账户不支持交易该股票。若想交易该股票，可联系客服开通其他账户。"),
                  kTradableNoticeSeconds);
}
