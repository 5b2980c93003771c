// The stock header and its financing strip: what each record shows, the buttons and the hub
// signals they follow, the ST tradability query over the loopback trading back end, and the
// header fed by the quote library's shared handicap object.
#include "StockHeaderFixture.h"

#include "CFinanceItem.h"
#include "CGlobalSignal.h"
#include "CHandicapWindow.h"
#include "CInstrumentCache.h"
#include "CQuoteDispathCenter.h"
#include "CStyleConfig.h"
#include "CWarningRecordCache.h"
#include "DelayRequest.h"
#include "FrameTestSupport.h"
#include "KestConfig.h"
#include "ModalAnswerer.h"
#include "NoticeSupport.h"
#include "PictureCheck.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QThread>

#include <cstdlib>
#include <ctime>
#include <utility>

namespace StockHeaderTest {
namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

// 2025-12-16 16:00:00 UTC: 11:00 in New York, midnight of the 17th in Beijing.
constexpr qint64 kQuoteTime = 1765900800;

TEST_F(StockHeader, TheUsExtendedLineFollowsThePhaseAndShowsThePostRecordOverThePreOne)
{
    struct Row
    {
        const char* exchange;
        int type;
        EBidding phase;
        // An empty text sends no record at all, while "0.000" sends one whose price counts as
        // missing; both must be covered.
        const char* prePrice;
        const char* postPrice;
        bool lineShown;
        // The tag can be set while the line stays hidden, as in the Hong Kong row, so it is
        // checked apart from lineShown.
        const char* tag;
        const char* shownPrice;
        // Both sector rows have type 6 and differ in the caption, so the exchange has to decide
        // the zone.
        const char* caption;
    };
    const Row rows[] = {
        {"NASDAQ", 1, BIDDING_NONE, "151.200", "152.000", false, "", "", "(美东时间)"},
        {"NASDAQ", 1, BIDDING_PRE_MARKET, "0.000", "", false, "[盘前]", "", "(美东时间)"},
        {"NASDAQ", 1, BIDDING_PRE_MARKET, "151.200", "", true, "[盘前]", "151.200", "(美东时间)"},
        {"NYSE", 1, BIDDING_AFTER_HOURS, "151.200", "152.000", true, "[盘后]", "152.000", "(美东时间)"},
        {"NASDAQ", 1, BIDDING_AFTER_HOURS, "151.200", "0", false, "[盘后]", "", "(美东时间)"},
        {"HKSE", 2, BIDDING_PRE_MARKET, "351.200", "", false, "[盘前]", "", "(北京时间)"},
        {"USSECTOR", 6, BIDDING_NONE, "", "", false, "", "", "(美东时间)"},
        {"HKSECTOR", 6, BIDDING_NONE, "", "", false, "", "", "(北京时间)"},
    };
    // The header is shared by the rows on purpose: anything a row leaves behind would break the
    // check that a type change empties the line.
    Build();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.exchange) + " phase " + std::to_string(row.phase) + " pre " + row.prePrice);
        Show(row.exchange, "HDR1", row.type);
        EXPECT_FALSE(Shown("labelpremktprice")) << "SetInstrumentType starts the line empty";
        // The phase is sent before the prices, so the records meet a header that already knows
        // which of them matters.
        Status(QStringLiteral("交易中"), row.phase);
        if (*row.prePrice)
            Pre({row.prePrice, "+1.200", "+0.80%", 0, kQuoteTime});
        if (*row.postPrice)
            Post({row.postPrice, "-0.500", "-0.33%", 1, kQuoteTime + 60});
        EXPECT_EQ(Text("labeltimename"), QString::fromUtf8(row.caption));
        // mid(1, 4) drops the brackets: "(美东时间)" becomes "美东时间", which the extended line shows
        // after a space.
        EXPECT_EQ(Text("labelpremkttimearea"), QString::fromUtf8(row.caption).mid(1, 4).prepend(QLatin1Char(' ')));
        EXPECT_TRUE(Shown("labelstatus"));
        // The six widgets form one line, so they must appear and vanish together.
        for (const char* name : {"labelpremkt", "labelpremktprice", "labelpremktincrease", "labelpremktpercentage",
                                 "labelpremkttime", "labelpremkttimearea"})
            EXPECT_EQ(Shown(name), row.lineShown) << name;
        EXPECT_EQ(Text("labelpremkt"), QString::fromUtf8(row.tag));
        if (row.lineShown) {
            EXPECT_EQ(Text("labelpremktprice"), QLatin1String(row.shownPrice));
        }
    }
    // The post record stays in the line until the next pre-market snapshot.
    Show("NASDAQ", "HDR1", 1);
    Status(QStringLiteral("盘后交易"), BIDDING_AFTER_HOURS);
    Post({"152.000", "-0.500", "-0.33%", 1, kQuoteTime + 60});
    // kQuoteTime is 11:00 in New York, and the record is 60 seconds younger.
    EXPECT_EQ(Text("labelpremkttime"), "11:01");
    EXPECT_EQ(Text("labelpremktincrease"), "-0.500");
    EXPECT_EQ(Child<QLabel>("labelpremktprice")->styleSheet(),
              QStringLiteral("QLabel{color:%1;}").arg(KestConfig::getInstance()->getColor(COLOR_DOWN).name()));
}

// Changes the process's time zone under a living header. The expected texts are the same in the
// three zones, so a conversion through local time would fail in at least two of them.
TEST_F(StockHeader, TimesAreWrittenInTheZoneTheCaptionNamesOnAnyMachine)
{
    // qgetenv returns a null array for an unset variable and an empty one for a variable set to
    // nothing; the restore below relies on that difference.
    const QByteArray saved = qgetenv("TZ");
    Build();
    for (const char* zone : {"Asia/Hong_Kong", "Europe/Berlin", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        // qputenv changes the variable only; tzset makes the C library read it again.
        tzset();
        Show("NASDAQ", "HDR2", 1);
        Status(QStringLiteral("盘前交易"), BIDDING_PRE_MARKET);
        Dyna({"150.000", "+1.000", "+0.67%", 0, kQuoteTime});
        Pre({"150.500", "+1.500", "+1.01%", 0, kQuoteTime + 300});
        EXPECT_EQ(Text("labelalltime"), "12-16 11:00:00");
        EXPECT_EQ(Text("labelpremkttime"), "11:05");
        Show("HKSE", "0700", 2);
        Dyna({"375.200", "+2.000", "+0.54%", 0, kQuoteTime});
        // The same instant as above: Beijing is 13 hours ahead of New York in December, so 11:00
        // becomes midnight of the next day.
        EXPECT_EQ(Text("labelalltime"), "12-17 00:00:00");
    }
    // The zone belongs to the whole process. Writing an empty TZ where none was set would not
    // bring back the machine's own zone.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

// The badge names the currency, and its tooltip holds the last price converted by the rate from
// the stock detail. For renminbi and for points there is nothing to convert, so icon and tooltip
// stay away.
TEST_F(StockHeader, TheBadgeShowsTheRenminbiReferenceOnlyForForeignCurrencies)
{
    struct Row
    {
        const char* exchange;
        int type;
        const char* currency;
        // The rows in points carry the same 3 as the Hong Kong dollar row but expect no reference
        // price, so the currency text must count as well.
        int moneyType;
        bool badgeShown;
        int hasIcon;
        const char* tooltip;
    };
    const Row rows[] = {
        {"HKSE", 2, "港币", 3, true, 1, "参考人民币：342.295"}, // 375.200 × 0.9123
        {"NASDAQ", 1, "美元", 2, true, 1, "参考人民币：2701.440"}, // 375.200 × 7.2
        {"SH", 3, "人民币", 1, true, 0, ""},
        {"HKSE", 2, "点", 3, true, 0, ""},
        {"HKSE", 0, "点", 3, false, 0, ""},
    };
    Build();
    CRspStockDetail::StStockDetail detail;
    // Both rates go out with each row, so the header has to pick the one of the row's currency:
    // 7.2 for dollars, 0.9123 for Hong Kong dollars.
    detail.usd_cny_rate = "7.2";
    detail.hkd_cny_rate = "0.9123";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.exchange) + " " + row.currency + " type " + std::to_string(row.type));
        Show(row.exchange, "HDR3", row.type);
        Static(QStringLiteral("徽章"), QString::fromUtf8(row.currency), row.moneyType);
        Detail(detail);
        Dyna({"375.200", "+2.000", "+0.54%", 0, kQuoteTime});
        auto* badge = Child<QPushButton>("pushBtnCurrency");
        ASSERT_EQ(badge->isVisibleTo(header.get()), row.badgeShown);
        // The last row has type 0, which hides the badge; its text and tooltip then have no
        // meaning and are skipped.
        if (!row.badgeShown) {
            EXPECT_FALSE(Shown("btnWarning")) << "types 0, 5 and 6 have no alert button";
            EXPECT_FALSE(Shown("financingwidget"));
            continue;
        }
        EXPECT_EQ(badge->text(), QString::fromUtf8(row.currency));
        EXPECT_EQ(badge->property("_has_icon").toInt(), row.hasIcon);
        EXPECT_EQ(badge->toolTip(), QString::fromUtf8(row.tooltip));
    }
}

// The colour index of a record names a trend, and the colour mode decides how that trend is
// painted. The rows cross both modes with the three trends on one header.
TEST_F(StockHeader, PricesTakeTheTrendColourOfTheColourModeAndTheArrowItsName)
{
    struct Row
    {
        const char* mode;
        int colorIndex;
        ColorType role;
    };
    const Row rows[] = {
        {"red_up", 0, COLOR_UP},   {"red_up", 1, COLOR_DOWN},   {"red_up", 2, COLOR_UNCHANGED},
        {"green_up", 0, COLOR_UP}, {"green_up", 1, COLOR_DOWN}, {"green_up", 2, COLOR_UNCHANGED},
    };
    KestConfig* config = KestConfig::getInstance();
    config->Init(); // the colour sets of both modes
    // The configuration is shared by the process, so the mode is remembered here and put back at
    // the end.
    const QString savedMode = config->getColorMode();
    config->setColorMode(QStringLiteral("red_up"));
    const QColor redUpRise = config->getColor(COLOR_UP);
    config->setColorMode(QStringLiteral("green_up"));
    ASSERT_NE(config->getColor(COLOR_UP), redUpRise) << "the modes must differ for this test to mean anything";
    Build();
    Show("HKSE", "HDR4", 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.mode) + " index " + std::to_string(row.colorIndex));
        config->setColorMode(QLatin1String(row.mode));
        // Sent after the mode has changed, so the labels must be coloured from the current mode
        // and not from the one of the row before.
        Dyna({"10.000", "+0.100", "+1.00%", row.colorIndex, kQuoteTime});
        const QString sheet = QStringLiteral("QLabel{color:%1;}").arg(config->getColor(row.role).name());
        for (const char* name : {"labelprice", "labelincrease", "labelpercentage"})
            EXPECT_EQ(Child<QLabel>(name)->styleSheet(), sheet) << name;
        // The mode becomes the arrow's object name and the trend its property; a style sheet can
        // select the picture by both.
        EXPECT_EQ(header->ArrowButton()->objectName(), QLatin1String(row.mode));
        EXPECT_EQ(header->ArrowButton()->property("_color_type").toString(), QString::number(row.role));
    }
    config->setColorMode(savedMode);
}

// Both buttons keep their state in the "change_state" property: 0 when the instrument is in the
// list, 1 when it is not. They must follow the shared signal and cache without being clicked.
TEST_F(StockHeader, WatchListAndAlertButtonsFollowTheirHubSignals)
{
    Build();
    Show("HKSE", "0700", 2);
    auto* optional = Child<QPushButton>("pushButtonoptional");
    auto* warning = Child<QPushButton>("btnWarning");
    emit CGlobalSignal::GetInstance()->Signal_ChangeOptinal(true);
    EXPECT_EQ(optional->property("change_state").toInt(), 0);
    EXPECT_EQ(optional->toolTip(), "从自选股中删除");
    emit CGlobalSignal::GetInstance()->Signal_ChangeOptinal(false);
    EXPECT_EQ(optional->property("change_state").toInt(), 1);
    EXPECT_EQ(optional->toolTip(), "添加到自选股");

    // The alert list files Hong Kong alerts under the five-digit code.
    QMap<instrument_key, PriceWarningInfo> alerts;
    // The header shows "0700", so it finds this record only if it looks up the five-digit form.
    alerts.insert(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")), PriceWarningInfo());
    CWarningRecordCache::GetInstance()->SwapRecords(alerts);
    EXPECT_EQ(warning->property("change_state").toInt(), 0);
    EXPECT_EQ(warning->toolTip(), "预警设置");
    // Cleared before the second call, so that an empty map is handed over whatever the first call
    // left in it.
    alerts.clear();
    CWarningRecordCache::GetInstance()->SwapRecords(alerts);
    EXPECT_EQ(warning->property("change_state").toInt(), 1);
}

// Sends one success and one failure through the hub and checks text, place and icon of the toast
// that appears.
TEST_F(StockHeader, AlertFeedbackToastsAppearBesideTheHeaderWithTheirIcon)
{
    Build();
    header->move(40, 30);
    QCoreApplication::processEvents(); // the move reaches the window
    CStyleConfig* style = CStyleConfig::GetInstance();
    // Two different pictures are set first, so that the result does not depend on a loaded style.
    style->SetIconToastSuccess(QStringLiteral(":/skin/default/img/stockdetail/optional_in.svg"));
    style->SetIconToastFail(QStringLiteral(":/skin/default/img/stockdetail/alert_off.svg"));
    // A code of 0 must bring the success icon, a code of 1 the failure icon.
    const struct
    {
        double code;
        const char* text;
        QString icon;
    } rows[] = {{0.0, "预警设置成功", style->IconToastSuccess()}, {1.0, "预警设置失败", style->IconToastFail()}};
    // With equal pictures a swapped icon would go unnoticed.
    ASSERT_NE(rows[0].icon, rows[1].icon);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        emit CGlobalSignal::GetInstance()->Signal_WarningFeedback(row.code, QString::fromUtf8(row.text));
        const QList<CToast*> toasts = Toasts();
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(ToastText(toasts[0]), QString::fromUtf8(row.text));
        // The place is measured from the header's position on the screen, so it holds wherever the
        // window system has put the window.
        EXPECT_EQ(toasts[0]->pos(), header->mapToGlobal(QPoint(0, 0)) + QPoint(103, 78));
        const QPixmap icon = toasts[0]->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.toImage(), KestNotice::LoadPicture(row.icon, "test").toImage());
        // The next row expects exactly one visible toast, so this one must be gone by then.
        CloseToasts();
    }
}

// Clicks on the two price lines must ask for different minute charts, and the trade button must
// not touch the instrument of the trade window.
TEST_F(StockHeader, ClicksOnThePriceLinesAskForTheirMinuteChartAndFastTradeLeavesTheTradedInstrument)
{
    Build();
    Show("NASDAQ", "HDR5", 1);
    Status(QStringLiteral("盘前交易"), BIDDING_PRE_MARKET);
    // A pre-market record with price 0 arrives first, so the phase alone must not make the line
    // clickable.
    Pre({"0", "0", "0", 2, 0});
    // A spy records from its construction on, so it is created after the set-up signals and before
    // the first click.
    QSignalSpy minutes(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeMinuteType);
    QTest::mouseClick(Child("labelprice"), Qt::LeftButton);
    QTest::mouseClick(Child("labelpremktprice"), Qt::LeftButton); // no pre-market price: nothing
    QTest::mouseClick(Child("labelprice"), Qt::RightButton);
    Pre({"151.000", "+1.000", "+0.67%", 0, kQuoteTime});
    QTest::mouseClick(Child("labelpremktprice"), Qt::LeftButton);
    // Four clicks, two signals: the click without a pre-market price and the right click must give
    // none.
    ASSERT_EQ(minutes.size(), 2);
    EXPECT_EQ(minutes[0][0].value<VornQtBridgeMinuteType>(), VornQtBridgeMinuteType_Intraday);
    EXPECT_EQ(minutes[1][0].value<VornQtBridgeMinuteType>(), VornQtBridgeMinuteType_PreMarket);
    EXPECT_EQ(minutes[1][1].value<instrument_key>(), m_key);

    // 快捷交易 opens the page's own panel, which trades the page's instrument by itself: the
    // trade window's instrument is left alone.
    const instrument_key traded(QStringLiteral("HKSE"), QStringLiteral("0005"));
    CGlobalVar::GetInstance()->SetCurTradeInstrument(traded);
    // Lowered first, so that finding it raised afterwards proves the click did it; it is lowered
    // again at the end because the hub outlives the test.
    CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);
    QSignalSpy fastTrade(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_FastTrade);
    QSignalSpy changes(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Change_Trade_Instrument);
    QTest::mouseClick(Child("fastTradeBtn"), Qt::LeftButton);
    EXPECT_EQ(fastTrade.size(), 1);
    EXPECT_TRUE(CGlobalSignal::GetInstance()->IsFastTradeReq());
    EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), traded);
    EXPECT_TRUE(changes.isEmpty());
    CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);
}

// The name holds markup on purpose. A label that guessed the format would swallow the tags, and
// the text checks below would fail.
TEST_F(StockHeader, ALongNameIsElidedWithItsWholeTextAsTooltipAndServerTextStaysText)
{
    const QString name = QStringLiteral("<b>非常长的公司名称控股集团有限公司第二期</b>");
    Build();
    Show("HKSE", "HDR6", 2);
    Static(name, QStringLiteral("港币"), 3);
    auto* label = Child<QLabel>("labelName");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->toolTip(), name);
    const QString withAlert = label->text();
    // 0x2026 is the ellipsis character that marks a shortened text.
    EXPECT_TRUE(withAlert.endsWith(QChar(0x2026))) << withAlert.toStdString();
    EXPECT_TRUE(withAlert.startsWith(QLatin1String("<b>")));
    // Type 0 has no alert button: the refresh after it went gives the name more room.
    header->SetInstrumentType(0);
    Static(name, QStringLiteral("港币"), 3);
    ASSERT_FALSE(Shown("btnWarning"));
    Static(name, QStringLiteral("港币"), 3);
    // More characters left over means less was cut, since the same long name was sent in both
    // cases.
    EXPECT_GT(label->text().size(), withAlert.size());
    // A short name is left whole.
    Static(QStringLiteral("腾讯控股"), QStringLiteral("港币"), 3);
    EXPECT_EQ(label->text(), "腾讯控股");
}

// Fills the two fields that the loan and short-selling items depend on; an empty text means the
// server gave no value.
CRspStockDetail::StStockDetail Financing(const char* loanRate, const char* shortPool)
{
    CRspStockDetail::StStockDetail detail;
    detail.loan_rate = loanRate;
    detail.going_short.available = shortPool;
    return detail;
}

// The texts of the strip's visible buttons, left to right.
QStringList StripTexts(CBasicInfoWnd* header)
{
    QStringList texts;
    // Gives an empty list for a hidden strip. The apply button is reported as "[apply]", so that
    // the expected lists can tell whether it is there.
    CFinancingInfoWnd* strip = header->FinancingWnd();
    if (!strip->isVisibleTo(header))
        return texts;
    for (CFinanceItem* item : strip->findChildren<CFinanceItem*>()) {
        // isVisibleTo asks whether the item would show together with the header, which also covers
        // an item hidden through its parent.
        if (!item->isVisibleTo(header))
            continue;
        for (QPushButton* button : {item->TitleButton(), item->DescButton()})
            if (button->isVisibleTo(header))
                texts << button->text();
    }
    if (strip->ApplyButton()->isVisibleTo(header))
        texts << QStringLiteral("[apply]");
    return texts;
}

// Each row logs in, builds a new header and compares the whole list of texts, so an item too many
// fails as well as a missing one. A short pool beside a loan rate loses its description: rate "3"
// with pool "5000" gives 做空 without "该股票支持做空".
TEST_F(StockHeader, TheFinancingStripShowsTheItemsOfTheAccountKindAndLoanRate)
{
    struct Row
    {
        int kind;
        int type;
        CRspStockDetail::StStockDetail detail;
        QStringList texts;
        // Stands last with a default, so that only the row with the "M" account has to name it;
        // that row loses the apply button.
        const char* accountType = "C"; // "C" cash accounts may apply for financing
    };
    CRspStockDetail::StStockDetail pledge = Financing("3", "");
    pledge.mortgage.is_mortgage = "1";
    pledge.mortgage.rate = "70";
    pledge.cfd_info.leverage_ratio = "5";
    CRspStockDetail::StStockDetail noPledge = pledge;
    // Loan rate 3 and leverage 5 stay in this copy. For kind 3 with a stock, the strip must be
    // empty all the same, since neither takes the place of the pledge.
    noPledge.mortgage.is_mortgage = "0";
    CRspStockDetail::StStockDetail futures;
    futures.future_type = "HSI";
    futures.cfd_info.leverage_ratio = "12";
    futures.basic_deposit = {"101500", "81200", "港元"};
    CRspStockDetail::StStockDetail unknownLeverage = futures;
    // Without a leverage ratio the futures strip has nothing to say, although the deposits are
    // known.
    unknownLeverage.cfd_info.leverage_ratio.clear();
    const Row rows[] = {
        {0, 2, Financing("", ""), {}},
        {0, 2, Financing("1", ""), {}},
        {0, 2, Financing("0.6", ""), {"融资0.6倍", "该证券支持0.6倍融资杠杆", "[apply]"}},
        {1, 1, Financing("3", ""), {"融资3倍", "该证券支持3倍融资杠杆", "[apply]"}},
        {0, 2, Financing("3", ""), {"融资3倍", "该证券支持3倍融资杠杆"}, "M"},
        {0, 0, Financing("3", ""), {}}, // an index has no strip
        {2, 1, Financing("1", ""), {}},
        {2, 1, Financing("1", "5000"), {"做空", "该股票支持做空"}},
        {2, 1, Financing("3", ""), {"融资3倍", "该证券支持3倍融资杠杆"}},
        {2, 1, Financing("3", "5000"), {"做空", "融资3倍", "该证券支持3倍融资杠杆"}},
        {3, 2, pledge, {"抵押率", "70%"}},
        {3, 2, noPledge, {}},
        {3, 7, futures, {"支持杠杆"}},
        {3, 7, unknownLeverage, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " type " << row.type << " loan "
                                        << row.detail.loan_rate << " account " << row.accountType);
        // The account must be in place before Build, because the new header reads it while it is
        // made.
        LogIn(row.kind, row.accountType);
        Build();
        Show("HKSE", "HDR7", row.type);
        Detail(row.detail);
        EXPECT_EQ(StripTexts(header.get()), row.texts);
    }
}

// The default login is a cash account, so a loan rate of 2 is enough to bring up the apply button.
TEST_F(StockHeader, TheApplyButtonRecordsTheClickAndOpensTheFinancingQrCode)
{
    Build();
    Show("HKSE", "HDR9", 2);
    Detail(Financing("2", ""));
    QPushButton* apply = header->FinancingWnd()->ApplyButton();
    ASSERT_TRUE(apply->isVisibleTo(header.get()));
    // Takes away what building and showing the header may have recorded, so the single event
    // counted below belongs to the click.
    WidgetTest::TakeAnalyticsEvents();
    // Must exist before the click: a modal dialog runs its own event loop, and click() would not
    // return until something closes it.
    WidgetTest::ModalAnswerer answerer;
    apply->click();
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen.front().className, "FinancingMobileQrCode");
    EXPECT_EQ(answerer.seen.front().title, QStringLiteral("开通融资业务"));
    EXPECT_TRUE(answerer.seen.front().labels.contains(QStringLiteral("请扫描二维码下载app进行融资")));
    const std::vector<QJsonObject> events = WidgetTest::TakeAnalyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    // toJson writes UTF-8, so the expected words are compared as UTF-8 bytes.
    EXPECT_TRUE(QJsonDocument(events.front()).toJson().contains(QStringLiteral("申请融资").toUtf8()));
}

// Tooltips are read as rich text and filled from server values, so this test covers the wording,
// the conversion and hostile-looking values such as tags and placeholders.
TEST_F(StockHeader, FinancingNotesNameTheFuturesAndEscapeServerTexts)
{
    LogIn(3);
    Build();
    Show("HKEX", "HSI2612", 7);
    CRspStockDetail::StStockDetail futures;
    futures.future_type = "HSI";
    futures.cfd_info.leverage_ratio = "12";
    futures.basic_deposit = {"101500", "81200", "港元"};
    // A deposit already in 港元 needs no amount in brackets, although a converted one is supplied
    // here.
    futures.transfer_deposit = {"101500", "81200", ""};
    Detail(futures);
    const QString note = header->FinancingWnd()->Item(CFinancingInfoWnd::Item_Leverage)->toolTip();
    EXPECT_TRUE(note.contains(QStringLiteral("恒生指数采用一手合约")));
    EXPECT_TRUE(note.contains(QStringLiteral("初始保证金要求：101500港元/手</p>")));
    EXPECT_FALSE(note.contains(QStringLiteral("(约"))) << "no conversion for a deposit in 港元";
    futures.basic_deposit.ccy = "美元";
    // "%10" has the form of a QString::arg placeholder. Filling the note with one arg() after
    // another could replace it by a later value; it must come out unchanged.
    futures.transfer_deposit = {"%10", "633000", ""};
    Detail(futures);
    const QString dollars = header->FinancingWnd()->Item(CFinancingInfoWnd::Item_Leverage)->toolTip();
    EXPECT_TRUE(dollars.contains(QStringLiteral("初始保证金要求：101500美元/手(约%10港元/手)")))
        << "a server text holding a placeholder is not filled again";
    // The deposit of 101500 serves as the divisor in the example sentence too.
    EXPECT_TRUE(dollars.contains(QStringLiteral("示例：一手恒生指数合约价值10万美元，杠杆倍数=100000/101500。")));

    Show("HKSE", "HDR8", 2);
    CRspStockDetail::StStockDetail pledge;
    // The same value reaches two kinds of text: the button shows "<b>70%" literally, while the
    // tooltip must escape the brackets to show the same.
    pledge.mortgage = {"1", "<b>70"};
    Detail(pledge);
    CFinanceItem* item = header->FinancingWnd()->Item(CFinancingInfoWnd::Item_Pledge);
    EXPECT_EQ(item->DescButton()->text(), "<b>70%") << "buttons show plain text";
    EXPECT_TRUE(item->toolTip().contains(QStringLiteral("抵押率：&lt;b&gt;70%")));
    EXPECT_FALSE(item->toolTip().contains(QStringLiteral("<b>70")));
}

// The ST back end's per-symbol route: "uic" by symbol; "SLOWX" answers late.
class StockHeaderTradable : public StockHeader
{
protected:
    static constexpr const char* kPath = "/portfolioSymbolST";

    void SetUp() override
    {
        // Replaces the base's login of kind 0; the query under test needs kind 3 together with a
        // trade token.
        LogIn(3);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("st-trade");
        // Shortens the wait before a delayed request goes out; TearDown puts the default back.
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(20));
        backEnd().Handle(kPath, [](const HttpRequestRecord& request) {
            const QString symbol = request.form().value(QStringLiteral("symbol"));
            // The delay lets the user move on to another instrument before this answer exists.
            if (symbol == QLatin1String("SLOWX"))
                QThread::msleep(800);
            // A "uic" of "0" means that the account cannot trade the symbol; another number, as
            // for AAPL, 0700 and SLOWX, means that it can.
            const QString uic = symbol == QLatin1String("AAPL") || symbol == QLatin1String("0700") ? QStringLiteral("2113")
                                : symbol == QLatin1String("SLOWX")                                  ? QStringLiteral("77")
                                                                                                    : QStringLiteral("0");
            const QJsonObject body{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"uic", uic}}}};
            return HttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
        });
    }

    void TearDown() override
    {
        // The pause and the token live in singletons that outlast the test, so both are put back
        // before the base removes the header.
        DelayRequest::getInstance()->setPause(DelayRequest::kDefaultPause);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());
        StockHeader::TearDown();
    }
};

// One tradable and one untradable symbol follow each other on the same header, so the button has
// to change from shown to hidden.
TEST_F(StockHeaderTradable, TheReplyForTheShownInstrumentShowsOrHidesTradeWithTheNotice)
{
    Build();
    // Created before Show, which sets off the query; a later spy could miss the reply.
    QSignalSpy tradable(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_IsTradable);
    Show("NASDAQ", "AAPL", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tradable.size() == 1; }, 10000));
    EXPECT_TRUE(tradable[0][0].toBool());
    EXPECT_TRUE(Shown("fastTradeBtn"));
    const QMap<QString, QString> form = backEnd().LastForm(kPath);
    EXPECT_EQ(form.value("symbol"), "AAPL");
    // The query uses exchange names of its own: NASDAQ goes out as "US", and HKSE below as "HKEX".
    EXPECT_EQ(form.value("exchange"), "US");
    EXPECT_EQ(form.value("token"), "header-token");
    EXPECT_TRUE(Toasts().isEmpty());

    Show("HKSE", "9988", 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tradable.size() == 2; }, 10000));
    EXPECT_FALSE(tradable[1][0].toBool());
    EXPECT_FALSE(Shown("fastTradeBtn"));
    EXPECT_EQ(backEnd().LastForm(kPath).value("exchange"), "HKEX");
    ASSERT_EQ(Toasts().size(), 1);
    EXPECT_EQ(ToastText(Toasts()[0]), "当前账户不支持交易该股票。若想交易该股票，可联系客服开通其他账户。");
}

// The header must match a reply with the instrument shown at that moment. TSLA first hides the
// button, so that a wrongly accepted reply for SLOWX would be visible.
TEST_F(StockHeaderTradable, ASlowReplyForThePreviousInstrumentChangesNothing)
{
    Build();
    QSignalSpy tradable(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_IsTradable);
    Show("NASDAQ", "TSLA", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tradable.size() == 1; }, 10000));
    ASSERT_FALSE(Shown("fastTradeBtn"));
    CloseToasts();
    // Waiting for two more requests than this proves that the question about SLOWX really reached
    // the server and was not merely left out.
    const int asked = backEnd().At(kPath).size();
    Show("NASDAQ", "SLOWX", 1); // would show the button, but arrives after the user moved on
    Show("HKSE", "9988", 2);    // not tradable
    ASSERT_TRUE(backEnd().WaitFor(kPath, asked + 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tradable.size() == 2; }, 10000));
    QTest::qWait(300); // nothing more arrives
    ASSERT_EQ(tradable.size(), 2) << "the reply about SLOWX is dropped";
    EXPECT_FALSE(tradable[1][0].toBool());
    EXPECT_FALSE(Shown("fastTradeBtn"));
}

// Each row breaks one condition: kinds 0 and 2 have a token but the wrong account, kind 3 has the
// right account but no token.
TEST_F(StockHeaderTradable, OnlyAnStAccountWithATradeTokenAsks)
{
    const struct
    {
        int kind;
        const char* tradeToken;
    } rows[] = {{0, "std-trade"}, {2, "ib-trade"}, {3, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        LogIn(row.kind);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(row.tradeToken);
        Build();
        Show("NASDAQ", "AAPL", 1);
        // Show alone may already set off a query; the explicit signal makes sure that a direct
        // demand is refused too.
        emit CGlobalSignal::GetInstance()->Signal_QueryIsTradable();
        QTest::qWait(200); // nothing is asked

        EXPECT_TRUE(backEnd().At(kPath).isEmpty());
    }
}

// Uses the panel's own header, not the fixture's. The zone caption serves as the sign that a type
// change arrived, because it differs between the two exchanges.
TEST_F(StockHeader, TheHandicapPanelCarriesTheHeaderAtItsTopAndHandsItEveryTypeChange)
{
    CHandicapWindow handicap;
    handicap.resize(330, 700);
    handicap.show();
    CBasicInfoWnd* top = handicap.Header();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(handicap.GetCustomWidget(HandicapLayout_Header), top);
    // The header must have replaced the placeholder, not merely been laid beside it.
    EXPECT_EQ(handicap.findChild<QWidget*>(QStringLiteral("HandicapHeaderPlaceholder")), nullptr);
    const auto caption = [top] { return top->findChild<QLabel*>(QStringLiteral("labeltimename"))->text(); };
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("NASDAQ"), QStringLiteral("HDR9")));
    EXPECT_EQ(caption(), "(美东时间)");
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")));
    EXPECT_EQ(caption(), "(北京时间)");
    EXPECT_TRUE(top->isVisibleTo(&handicap));
    EXPECT_EQ(KestTest::RectIn(top, &handicap).top(), 0);
}

// The header on the quote library's shared handicap object: quotes from the loopback quote
// server, the stock detail from the back end.
TEST_F(StockHeader, FollowsTheSharedHandicapObjectOverTheLoopbackServers)
{
    using KestTest::QuoteRequest;
    using KestTest::QuoteTestServer;
    KestTest::QuoteTestServer& quotes = QuoteCenterTest::QuoteApiLoopback::Instance().server();
    quotes.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        // Answers nothing when the subscription is cancelled or another instrument is asked for,
        // so leftovers of other tests get no data from here.
        if (r.sub() != quote::SubOn || r.instrument() != "HDRL")
            return QList<QByteArray>{};
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        row->set_exchangeid(r.market());
        row->set_exchangename(r.market());
        row->mutable_tradetime()->set_timezone(-5);
        row->set_instrumentid("HDRL");
        row->set_instrumentname("环回科技");
        row->set_pricemoneytype(2);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_precloseprice(120);
    quotes.answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
    quotes.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [](const QuoteRequest& r) {
        if (r.sub() != quote::SubOn || r.instrument() != "HDRL")
            return QList<QByteArray>{};
        quote::ResponseDyna body;
        body.add_dynadata()->set_lastprice(123.45);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    // The quote library bound its stock-detail call to the loopback web server at its start.
    const QJsonObject detail{{"symbol", "HDRL"}, {"usd_cny_rate", "7.2"}, {"hkd_cny_rate", "0.92"}, {"loan_rate", "3"}};
    QuoteCenterTest::QuoteApiLoopback::Instance().web().route(
        "POST", QuoteCenterTest::QuoteApiLoopback::kDetailPath,
        HttpReply::json(QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"}, {"data", detail}}).toJson()));
    // false leaves the fixture's own request object empty, so the header has to attach itself to
    // the shared one. The answers were set beforehand, because Show starts the subscriptions.
    Build(false);
    Show("NASDAQ", "HDRL", 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("labelprice") == "123.450"; }, 15000)) << Text("labelprice").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("labelName") == "环回科技"; }, 5000));
    // Price and rate come from two servers in no fixed order, so the tooltip is awaited: 123.45 *
    // 7.2 = 888.84.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Child<QPushButton>("pushBtnCurrency")->toolTip() == "参考人民币：888.840"; }, 15000))
        << Child<QPushButton>("pushBtnCurrency")->toolTip().toStdString();
    EXPECT_EQ(Text("pushBtnCurrency"), "美元");
    EXPECT_EQ(StripTexts(header.get()), QStringList({"融资3倍", "该证券支持3倍融资杠杆", "[apply]"}));
    // The quote server is shared by the tests of the process, so the answers must not stay behind.
    quotes.clearAnswers();
}

// The server answers a status subscription once and then pushes changes only. A US stock
// that another view (a watch-list row of the side bar) follows already gets its status from
// what the quote library holds: the pre-market line stays each time the stock is shown.
TEST_F(StockHeader, AFollowedUsStockKeepsItsPreMarketLineEachTimeItIsShown)
{
    using KestTest::QuoteRequest;
    using KestTest::QuoteTestServer;
    KestTest::QuoteTestServer& quotes = QuoteCenterTest::QuoteApiLoopback::Instance().server();
    // Wraps an answer so that it is given for a new subscription to one of the two test stocks and
    // for nothing else.
    const auto answer = [&quotes](int msgId, std::function<QList<QByteArray>(const QuoteRequest&)> body) {
        quotes.setAnswer(msgId, [body](const QuoteRequest& r) {
            if (r.sub() != quote::SubOn || (r.instrument() != "HPRE" && r.instrument() != "HOTH"))
                return QList<QByteArray>{};
            return body(r);
        });
    };
    answer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        quote::ResponseStatic body;
        quote::Static* row = body.add_staticdata();
        row->set_exchangeid(r.market());
        row->set_exchangename(r.market());
        row->mutable_tradetime()->set_timezone(-5);
        row->set_instrumentid(r.instrument());
        row->set_instrumentname("盘前科技");
        row->set_pricemoneytype(2);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    answer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
        quote::ResponseStatistics body;
        body.add_statisticsdata()->set_precloseprice(150);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    answer(vexaproto::Msg_Quotation_ReqInstrumentStatus, [](const QuoteRequest& r) {
        quote::ResponseInstStatus body;
        body.add_inststatusdata()->set_statustype(quote::TypeInst_Trade_PreMarket);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    // The regular and the pre-market snapshot differ in message and price only. The price is
    // copied into a new capture because a structured binding cannot be captured directly before
    // C++20.
    for (const auto& [msgId, price] : {std::pair{int(vexaproto::Msg_Quotation_ReqDyna), 150.0},
                                       std::pair{int(vexaproto::Msg_Quotation_ReqDynaPre), 151.2}})
        answer(msgId, [price = price](const QuoteRequest& r) {
            quote::ResponseDyna body;
            quote::Dyna* row = body.add_dynadata();
            row->set_lastprice(price);
            row->set_time(kQuoteTime);
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });

    // The side bar's row follows the stock before it is shown.
    std::unique_ptr<CRequestObj> row(CQuoteFactory::CreateObj(REQUEST_RAISE_LIST));
    ASSERT_NE(row, nullptr);
    CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::GetInstance();
    // The static data comes first: the status flag is read from the cache entry that it creates.
    dispatcher->RegisterStatic(QStringLiteral("NASDAQ"), QStringLiteral("HPRE"), row.get());
    ASSERT_TRUE(QTest::qWaitFor([] { return CInstrumentCache::GetInstance()->Find("NASDAQ", "HPRE") != nullptr; }, 10000));
    dispatcher->RegisterStatus(QStringLiteral("NASDAQ"), QStringLiteral("HPRE"), row.get());
    // Find is dereferenced here, which is allowed because the ASSERT above has seen the entry.
    // From now on the library holds the status, and the server will not send it again by itself.
    ASSERT_TRUE(QTest::qWaitFor([] { return CInstrumentCache::GetInstance()->Find("NASDAQ", "HPRE")->m_hasStatus; }, 10000));

    Build(false);
    // As the handicap panel does: the type change reaches the header before the instrument
    // change reaches the quote objects.
    QObject::connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeMarketEnum, header.get(),
                     [this](EInstrumentType type) { header->SetInstrumentType(int(type)); });
    // HPRE is already followed by the row, HOTH is new, and the return to HPRE checks that
    // switching away did not lose the held status.
    for (const char* shown : {"HPRE", "HOTH", "HPRE"}) {
        SCOPED_TRACE(shown);
        // Set by hand because the instrument is chosen directly here, so that the type change
        // comes through the connection above and not through Show.
        m_key = instrument_key(QStringLiteral("NASDAQ"), QLatin1String(shown));
        CGlobalVar::GetInstance()->SetInstrument(m_key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text("labelstatus") == "盘前交易" && Shown("labelpremktprice"); }, 10000))
            << "status \"" << Text("labelstatus").toStdString() << "\", pre-market price \""
            << Text("labelpremktprice").toStdString() << "\"";
        EXPECT_EQ(Text("labelpremkt"), "[盘前]");
        EXPECT_EQ(Text("labelpremktprice"), "151.200");
    }
    // The dispatcher was given the raw pointer, so both registrations are withdrawn while the row
    // still exists.
    dispatcher->UnRegisterStatus(QStringLiteral("NASDAQ"), QStringLiteral("HPRE"), row.get());
    dispatcher->UnRegisterStatic(QStringLiteral("NASDAQ"), QStringLiteral("HPRE"), row.get());
    // Removing the header also ends the connection that captured this test, since the header is
    // its context object.
    header.reset();
    quotes.clearAnswers();
}

} // namespace
} // namespace StockHeaderTest
