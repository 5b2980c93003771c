// Pictures of the stock header's main states and of its financing strip per account kind
// (label "screenshots"), each with what it must show.
#include "StockHeaderFixture.h"

#include "CFinanceItem.h"
#include "CGlobalSignal.h"
#include "CStyleSheet.h"
#include "KestConfig.h"
#include "PictureCheck.h"
#include "Screenshot.h"

namespace StockHeaderTest {
namespace {

using KestTest::ChildShownWithin;
using KestTest::ShowsText;

constexpr qint64 kQuoteTime = 1765900800; // 11:00 in New York, 00:00 in Beijing
const QString kLibrary = QStringLiteral("stockdetail");

// Fixes the look that the pictures depend on. The tests then build a header, feed it records, save
// a picture and check both the widgets' rectangles and the painted colours.
class StockHeaderPictures : public StockHeader
{
protected:
    void SetUp() override
    {
        // The base logs in first. Init comes before setColorMode because it loads the colour sets,
        // and the fixed "red_up" mode keeps the pictures independent of the mode a previous test
        // left behind.
        StockHeader::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        KestConfig::getInstance()->Init();
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
    }

    // Returns the image it saved, so a caller counts colours in the very picture that was written.
    QImage Save(const char* name)
    {
        KestTest::LayOutPending(); // labels that took new texts lay out again first
        const QImage image = header->grab().toImage();

        EXPECT_FALSE(KestTest::SaveScreenshot(image, kLibrary, QLatin1String(name)).isEmpty());
        EXPECT_TRUE(KestTest::IsNotBlank(image));
        return image;
    }

    QRect Rect() const { return header->rect(); }

    // Pixels of the colour in the child's rectangle.
    int ColourIn(const QImage& image, const char* child, ColorType role) const
    {
        // The picture was grabbed from the header, so the child's rectangle is first mapped into
        // the header's coordinates.
        return KestTest::CountColour(image, KestTest::RectIn(Child(child), header.get()),
                                     KestConfig::getInstance()->getColor(role), 40);
    }
};

// The instrument comes before the records, because each record is sent under the key that Show
// stored and a type change empties the extended line.
TEST_F(StockHeaderPictures, UsStockInItsPreMarketPhase)
{
    Build();
    Show("NASDAQ", "AAPL", 1);
    Static(QStringLiteral("苹果"), QStringLiteral("美元"), 2);
    CRspStockDetail::StStockDetail detail;
    detail.usd_cny_rate = "7.1856";
    detail.loan_rate = "3";
    Detail(detail);
    Dyna({"190.420", "+0.470", "+0.25%", 0, kQuoteTime});
    Status(QStringLiteral("盘前交易"), BIDDING_PRE_MARKET);
    // Stamped 300 seconds after the regular snapshot, which is 11:05 in New York.
    Pre({"191.250", "+1.300", "+0.68%", 0, kQuoteTime + 300});
    emit CGlobalSignal::GetInstance()->Signal_ChangeOptinal(true);
    const QImage image = Save("header-us-premarket");
    for (const char* name : {"labelId", "labelName", "btnWarning", "pushButtonoptional", "labelprice", "pushBtnCurrency",
                             "labelincrease", "labelpercentage", "labelalltime", "labeltimename", "fastTradeBtn",
                             "labelpremkt", "labelpremktprice", "labelpremkttime", "labelpremkttimearea"})
        EXPECT_TRUE(ChildShownWithin(header.get(), QLatin1String(name), Rect()));
    EXPECT_TRUE(ShowsText(header.get(), QStringLiteral("[盘前]")));
    EXPECT_TRUE(ShowsText(header.get(), QStringLiteral("(美东时间)")));
    EXPECT_TRUE(ShowsText(header.get(), QStringLiteral("融资3倍")));
    EXPECT_TRUE(ShowsText(header.get(), QStringLiteral("交易")));
    // Asking for more than 20 pixels keeps a few blended edge pixels from passing as a coloured
    // price.
    EXPECT_GT(ColourIn(image, "labelprice", COLOR_UP), 20) << "a rising price in the rising colour";
}

TEST_F(StockHeaderPictures, HongKongStockFallingWithTheRenminbiBadge)
{
    Build();
    Show("HKSE", "0700", 2);
    Static(QStringLiteral("腾讯控股"), QStringLiteral("港币"), 3);
    CRspStockDetail::StStockDetail detail;
    detail.hkd_cny_rate = "0.9187";
    detail.loan_rate = "1";
    Detail(detail);
    Dyna({"368.000", "-0.400", "-0.11%", 1, kQuoteTime});
    Status(QStringLiteral("交易中"), BIDDING_NONE);
    const QImage image = Save("header-hk-falling");
    EXPECT_TRUE(ChildShownWithin(header.get(), QStringLiteral("pushBtnCurrency"), Rect()));
    // 368.000 * 0.9187 = 338.0816, written with three decimals.
    EXPECT_EQ(Child<QPushButton>("pushBtnCurrency")->toolTip(), QStringLiteral("参考人民币：338.082"));
    EXPECT_TRUE(ShowsText(header.get(), QStringLiteral("12-17 00:00:00")));
    EXPECT_TRUE(ShowsText(header.get(), QStringLiteral("(北京时间)")));
    EXPECT_FALSE(Shown("labelpremktprice"));
    EXPECT_FALSE(Shown("financingwidget")) << "loan rate 1: no financing";
    EXPECT_GT(ColourIn(image, "labelprice", COLOR_DOWN), 20) << "a falling price in the falling colour";
    // Not one pixel may have the rising colour, so the whole price must have been painted as
    // falling.
    EXPECT_EQ(ColourIn(image, "labelprice", COLOR_UP), 0);
}

// The widest prices of each market stand whole in the panel's width: the price, then its
// arrow, the currency badge and the two changes, none over the next or cut at the edge.
TEST_F(StockHeaderPictures, TheWidestPricesStandWholeBesideTheBadgeAndTheChanges)
{
    struct Case
    {
        const char* exchange;
        const char* code;
        int type;
        const char* currency;
        int moneyType;
        Snapshot dyna;
    };
    const Case cases[] = {
        {"SSE", "600519", 3, "人民币", 1, {"1676.690", "-11.310", "-0.67%", 1, kQuoteTime}},
        {"HKSE", "0700", 2, "港币", 3, {"9999.990", "+999.990", "+11.11%", 0, kQuoteTime}},
        {"NASDAQ", "AAPL", 1, "美元", 2, {"1234.567", "-123.456", "-10.00%", 1, kQuoteTime}},
    };
    for (const Case& c : cases) {
        Build();
        // Without the fixed width the layout could widen the header to fit a long price, and the
        // cut this test looks for would never show.
        header->setFixedWidth(330); // the handicap panel's, which does not grow
        Show(c.exchange, c.code, c.type);
        Static(QStringLiteral("名称"), QString::fromUtf8(c.currency), c.moneyType);
        Dyna(c.dyna);
        Status(QStringLiteral("交易中"), BIDDING_NONE);
        // The temporary string lives until the end of the full expression, so the pointer stays
        // valid while Save runs.
        Save((std::string("header-widest-") + c.code).c_str());
        // Collected from left to right, in the order of the names below, so that neighbours can be
        // compared afterwards.
        std::vector<QRect> parts;
        for (const char* name : {"labelprice", "pushBtnCurrency", "labelincrease", "labelpercentage"}) {
            const auto* part = Child(name);
            ASSERT_TRUE(ChildShownWithin(header.get(), QLatin1String(name), Rect())) << c.code;
            QRect used = KestTest::RectIn(part, header.get());
            if (const auto* label = qobject_cast<const QLabel*>(part)) {
                // A label can be wider than its text. The first check finds a text that is cut;
                // the narrowing below then keeps empty label space from counting as an overlap.
                const int text = label->fontMetrics().horizontalAdvance(label->text());
                EXPECT_GE(label->contentsRect().width(), text) << c.code << " " << name << " cut";
                used.setWidth(qMin(used.width(), text));
            }
            parts.push_back(used);
        }
        // QRect::right() is left + width - 1, so a part at 10 with width 50 ends at 59 and the
        // next may start at 60: touching passes, sharing a pixel fails.
        for (std::size_t k = 1; k < parts.size(); ++k)
            EXPECT_GT(parts[k].left(), parts[k - 1].right()) << c.code << ": part " << k << " runs into the one before";
    }
}

// One picture per account kind and instrument type whose strip has something to show.
TEST_F(StockHeaderPictures, FinancingStripsOfTheAccountKinds)
{
    struct Row
    {
        int kind;
        const char* exchange;
        const char* code;
        int type;
        const char* picture;
        QStringList texts;
    };
    CRspStockDetail::StStockDetail ib;
    ib.loan_rate = "3";
    // A loan rate above 1 together with a short pool puts two items side by side in the strip.
    ib.going_short.available = "1200000";
    CRspStockDetail::StStockDetail pledge;
    // The first value marks the stock as accepted for pledge, the second is the rate, which the
    // strip shows as "70%".
    pledge.mortgage = {"1", "70"};
    pledge.cfd_info.leverage_ratio = "5";
    CRspStockDetail::StStockDetail futures;
    futures.future_type = "HSI";
    futures.currency = "港元";
    futures.cfd_info.leverage_ratio = "8";
    futures.basic_deposit = {"101500", "81200", "港元"};
    const struct
    {
        // Pairs the detail with its row, because the three details are filled step by step above.
        Row row;
        CRspStockDetail::StStockDetail detail;
    } cases[] = {
        {{2, "NASDAQ", "AAPL", 1, "header-financing-ib", {"做空", "融资3倍"}}, ib},
        {{3, "HKSE", "0700", 2, "header-financing-st-pledge", {"抵押率", "70%"}}, pledge},
        {{3, "HKEX", "HSI2612", 7, "header-financing-st-futures", {"支持杠杆"}}, futures},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.picture);
        // The header reads the account kind while it is built, so the login must come before
        // Build.
        LogIn(c.row.kind);
        Build();
        Show(c.row.exchange, c.row.code, c.row.type);
        Static(QStringLiteral("示例"), QStringLiteral("港币"), 3);
        Detail(c.detail);
        Dyna({"100.000", "+1.000", "+1.01%", 0, kQuoteTime});
        Save(c.row.picture);
        EXPECT_TRUE(ChildShownWithin(header.get(), QStringLiteral("financingwidget"), Rect()));
        // Searches the strip alone, so the same words elsewhere in the header cannot satisfy the
        // check.
        for (const QString& text : c.row.texts)
            EXPECT_TRUE(ShowsText(header->FinancingWnd(), text));
    }
}

} // namespace
} // namespace StockHeaderTest
