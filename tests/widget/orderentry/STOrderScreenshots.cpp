// Pictures of the ST order panel for each product: a Hong Kong stock, a US CFD with its
// margin estimate, and an index future with its contract unit.
#include "PanelPictures.h"
#include "STPanelFixture.h"

namespace {

using namespace OrderPanelTest;

using STOrderScreenshots = PanelScreenshots<STPanel>;

// One panel goes through the three products in turn, so a label shown for one product also has to
// disappear for the next. The expected figures follow from the table: 1,200 shares at 300.40 make
// 360,480.00; 30 at 250.25 make 7,507.50, and a leverage of 5 turns that into a margin of
// 1,501.50; two futures at the fixture's initial margin of 101,500 make 203,000.
TEST_F(STOrderScreenshots, PanelForEachProduct)
{
    const struct
    {
        const char* exchange;
        const char* code;
        const char* market;
        // Text of the entry to choose in the product box. Empty means that the instrument has no
        // such choice, and the box must then be hidden.
        const char* product;
        // Per-symbol figures served as the back end's reply. For the future, an avail_sell_qty of
        // 1 goes with a sell estimate of +0.00 for two contracts, while the buy estimate is the
        // full margin.
        QJsonObject position;
        const char* quantity;
        const char* searchText;
        std::vector<const char*> shown;  // texts drawn on the panel
        std::vector<const char*> hidden; // texts of the panel that this product does not show
        const char* picture;
    } cases[] = {
        {"HKSE", "0388", "HKEX", "股票", {{"trade_as_cfd", "1"}}, "1,200", "00388.HK",
         {"产品类型:", "香港交易所", "订单金额:", "360,480.00"}, {"保证金变化(预估):", "合约单位:"},
         "order_panel_st_stock"},
        {"NASDAQ", "TSLA", "US", "差价合约",
         {{"trade_as_cfd", "1"}, {"leverage_ratio", "5"}}, "30", "TSLA.US",
         {"产品类型:", "订单金额:", "7,507.50", "保证金变化(预估):", "-1,501.50(买入)  -1,501.50(卖出)"},
         {"合约单位:"}, "order_panel_st_cfd"},
        {"HKEX", "HSI2612", "FU", "", {{"avail_sell_qty", "1"}}, "2", "HSI2612.FU",
         {"合约单位:", "50港元/点", "保证金变化(预估):", "-203,000.00(买入)  +0.00(卖出)"},
         {"产品类型:", "订单金额:"}, "order_panel_st_futures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_TRUE(TradeST(c.exchange, c.code));
        ASSERT_TRUE(ServePosition(panel->TradeCode(), QLatin1String(c.market), c.position));
        QCoreApplication::processEvents(); // what the panels post on the figures

        // Tests the first character of the text, so the futures row, with its empty string, leaves
        // the box alone.
        if (*c.product)
            ProductBox()->setCurrentIndex(ProductBox()->findText(QString::fromUtf8(c.product)));
        Type(QuantityEdit(), QLatin1String(c.quantity));
        // The picture is taken once, after the product and quantity are entered. The areas
        // measured below are read from the same layout, so they match its pixels.
        const QImage picture = Save(panel.get(), c.picture);
        EXPECT_EQ(Child<QLineEdit>("CodeLineEdit")->text(), QLatin1String(c.searchText));
        for (const char* text : c.shown) {
            QLabel* label = Label(QString::fromUtf8(text));
            ASSERT_NE(label, nullptr) << text;
            EXPECT_TRUE(label->isVisible()) << text;
            // Visibility alone does not prove that a text was painted, so more than ten pixels
            // must differ from the corner of the label's area.
            EXPECT_GT(Drawn(picture, Within(label, panel.get())), 10) << text << " not drawn";
            EXPECT_TRUE(panel->rect().contains(Within(label, panel.get()))) << text << " cut";
        }
        for (const char* text : c.hidden) {
            // A missing label is as good as a hidden one, since a label is looked up by its text
            // and that text may not be set for this product.
            QLabel* label = Label(QString::fromUtf8(text));
            EXPECT_TRUE(!label || !label->isVisible()) << text;
        }
        EXPECT_EQ(ProductBox()->isVisible(), *c.product != 0);
        auto* help = panel->findChild<QPushButton*>(QStringLiteral("titleBtn"));
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->toolTip(), QStringLiteral("查看报价类型相关解释"));
        for (const char* text : {"1/4", "1/3", "1/2", "全仓"})
            EXPECT_TRUE(Button(text)->isVisible()) << text;
        EXPECT_TRUE(panel->rect().contains(Within(Button("卖出"), panel.get()))) << "Sell cut";
        ExpectColouredButtons(picture);
    }
}

// A held CFD added to from its row and refused by the back end: both sides stay usable, and
// the refusal is drawn whole under them.
TEST_F(STOrderScreenshots, HeldCfdWithItsRefusal)
{
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    ASSERT_TRUE(ServePosition(panel->TradeCode(), QStringLiteral("HKEX"),
                              {{"avail_cfd_qty", "500"}, {"backhand_cfd_qty", "500"}, {"trade_as_cfd", "1"},
                               {"leverage_ratio", "5"}}));
    // ServePosition returns once the signal has been sent. The panel's own figure is waited for
    // before the product is chosen, so the order starts from the held 500.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->CfdPosition() == 500; }, 5000));
    ProductBox()->setCurrentIndex(ProductBox()->findText(QStringLiteral("差价合约")));
    Type(QuantityEdit(), QStringLiteral("100"));
    // The refusal has to be in place before the click sends the order. The panel is expected to
    // put its own words for a failed buy before the message given here.
    backEnd().ServeJson("/orderAddST", QJsonObject(), 2008, QStringLiteral("可用保证金不足"));
    ASSERT_TRUE(Button("买入")->isEnabled() && Button("卖出")->isEnabled());
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    ConfirmAndReadForm(0);
    const QString refusal = QStringLiteral("买入下单失败：可用保证金不足");
    // The reply comes back through the loopback back end, so the text is polled for up to 15
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRefusal() == refusal; }, 15000));
    QCoreApplication::processEvents(); // the panel's new size is laid out

    const QImage picture = Save(panel.get(), "order_panel_st_cfd_refusal");
    QLabel* label = Label(refusal);
    ASSERT_NE(label, nullptr);
    const QRect shown = Within(label, panel.get());
    EXPECT_TRUE(panel->rect().contains(shown)) << "cut";
    EXPECT_GT(Drawn(picture, shown), 10) << "not drawn";
    EXPECT_GT(shown.top(), Within(Button("买入"), panel.get()).bottom()) << "under the buttons";
    // heightForWidth gives the height that the wrapped text needs at the width it was laid out
    // with. A lower label would cut off its last line.
    EXPECT_GE(shown.height(), label->heightForWidth(shown.width())) << "every line of it";
    ExpectColouredButtons(picture);
}

} // namespace
