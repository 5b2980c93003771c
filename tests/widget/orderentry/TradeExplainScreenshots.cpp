/*
 * Opens the trade explanation popup for several account kinds, checks its size and some pixels,
 * and saves a picture of each case. Each case logs in first, as the popup is built for the current
 * account, and the checks run in the callback while the popup is shown modally.
 */
#include "Screenshot.h"
#include "TradeExplainSupport.h"
#include "TradeTextTables.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using WidgetTest::ExplainRow;
using WidgetTest::LogInAs;
using WidgetTest::ReadExplainRows;
using WidgetTest::RunExplain;

class TradeExplainScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

// The quote-type and asset explanations of the account kinds whose panels open them, as
// they first come up (and the long ST list scrolled to its end).
TEST_F(TradeExplainScreenshots, Explanations)
{
    const struct
    {
        const char* name;
        EmBroker kind;
        const char* entryPoint;
        int rows;
        bool scrollToEnd;
    } cases[] = {
        {"trade_explain_quote_type_st", EmBroker_KestSaxo, "quote", 7, false},
        {"trade_explain_quote_type_ib", EmBroker_KestInteractive, "quote", 3, false},
        {"trade_explain_asset_standard", EmBroker_KestInternational, "asset", 7, false},
        {"trade_explain_asset_st", EmBroker_KestSaxo, "asset", 11, false},
        {"trade_explain_asset_st_end", EmBroker_KestSaxo, "asset", 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogInAs(c.kind);
        RunExplain(QLatin1String(c.entryPoint), [&](CTradeExplainWnd* popup) {
            const QList<ExplainRow> rows = ReadExplainRows(popup);
            // A failed ASSERT leaves only this callback; RunExplain then still closes the popup
            // and the next case runs.
            ASSERT_EQ(rows.size(), c.rows);
            if (c.scrollToEnd) {
                QScrollBar* bar = popup->findChild<QScrollArea*>()->verticalScrollBar();
                bar->setValue(bar->maximum());
                QApplication::processEvents();
            }
            const QImage picture = popup->grab().toImage();
            // The dark popup, its lighter title bar, and the texts drawn in light colours.
            EXPECT_EQ(picture.size(), QSize(560, 424));
            EXPECT_EQ(picture.pixelColor(280, 40), QColor(0x1D, 0x22, 0x28));
            EXPECT_EQ(picture.pixelColor(300, 15), QColor(0x2E, 0x36, 0x40));
            // The label measured has to be on screen: the first row at the top, the last one after
            // scrolling. Its position is mapped to the popup, whose coordinates are those of the
            // picture.
            const QLabel* first = c.scrollToEnd ? rows.last().value : rows.first().value;
            const QRect text(first->mapTo(popup, QPoint(0, 0)), first->size());
            // Counts pixels with a grey value above 150. The popup's background, 0x1D 0x22 0x28,
            // has a grey of about 33, so it adds nothing to the count.
            int light = 0;
            for (int y = text.top(); y <= text.bottom(); ++y)
                for (int x = text.left(); x <= text.right(); ++x)
                    if (picture.rect().contains(x, y) && qGray(picture.pixel(x, y)) > 150)
                        ++light;
            EXPECT_GT(light, 50) << "no text drawn in the first explanation";
            EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(c.name)).isEmpty());
        });
    }
}

} // namespace
