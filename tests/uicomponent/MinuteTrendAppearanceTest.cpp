/*
 * Pins the default look of the minute trend chart and two rules about when its colours are
 * decided. Default-built appearance objects are compared with literal values, so a deliberate
 * change of a default has to be made here as well. The pane's area fill is worked out during
 * construction and does not follow its flag afterwards. The rise and fall colours, in contrast,
 * are changed on a live chart through its setter, and the tests read them back from the chart's
 * own appearance.
 */
#include "MinuteTrendFixture.h"
#include "VornQtUIComponentMinuteTrendAppearance.h"

#include <gtest/gtest.h>

namespace {

// Shared by the defaults test and the swap test, so both agree on which colour means rise before
// any setter is called.
const VornQtGDIColor Red(252, 68, 48, 255);
const VornQtGDIColor Green(0, 255, 0, 255);

} // namespace

TEST(MinuteTrendAppearance, DefaultsOfTheLayoutAndPanes)
{
    VornQtUIComponentMinuteTrendAppearance a;
    EXPECT_EQ(a.leftAxisWidth, 65);
    EXPECT_EQ(a.headHeight, 30);
    EXPECT_EQ(a.rightAxisWidth, 55);
    EXPECT_EQ(a.timeAxisHeight, 20);
    EXPECT_EQ(a.priceAreaWeight, 5u);
    EXPECT_EQ(a.volumeAreaWeight, 2u);
    EXPECT_EQ(a.volumeAreaGap, 20);
    // The flags are joined into one expectation, so a failure shows that some flag is off but not
    // which one.
    EXPECT_TRUE(a.showPriceArea && a.showVolumeArea && a.showCrossLine && a.showTimeAxis && a.showHead
                && a.showLatestInfo && a.showDayLabels);

    struct FrameCase
    {
        const char* name;
        // Held by reference, so the appearance object must outlive the case; here it lives until
        // the end of the test.
        const VornQtGDIFrameElementAppearance& frame;
        uint32_t rows;
    };
    // Both panes have 10 columns, but the price pane expects 8 rows and the volume pane 4. The
    // name is streamed into each check to show which pane failed.
    for (const FrameCase& c : {FrameCase {"price", a.infoArea.frame, 8}, FrameCase {"volume", a.volumeInfoArea.frame, 4}}) {
        EXPECT_EQ(c.frame.columnCount, 10u) << c.name;
        EXPECT_EQ(c.frame.rowCount, c.rows) << c.name;
        EXPECT_EQ(c.frame.verticalGridLine.penStyle, Qt::DotLine) << c.name;
        EXPECT_EQ(c.frame.horizontalGridLine.penStyle, Qt::SolidLine) << c.name;
        // The two grid lines differ in pen style, yet they share one colour with the four border
        // lines.
        for (const VornQtGDILineElementAppearance* line : {&c.frame.topLine, &c.frame.bottomLine, &c.frame.leftLine,
                                                           &c.frame.rightLine, &c.frame.horizontalGridLine,
                                                           &c.frame.verticalGridLine})
            EXPECT_EQ(line->lineColor, VornQtGDIColor(39, 39, 39, 255)) << c.name;
    }

    EXPECT_EQ(a.timeAxisText.textColor, VornQtGDIColor(139, 139, 140, 255));
    EXPECT_EQ(a.timeAxisText.font.pointSize(), 9);
    EXPECT_EQ(a.dayLabelText.font.pointSize(), 12);
    EXPECT_EQ(a.infoArea.priceLine.lineColor, VornQtGDIColor(128, 202, 255, 255));
    EXPECT_EQ(a.infoArea.averageLine.lineColor, VornQtGDIColor(249, 191, 90, 255));
    EXPECT_EQ(a.infoArea.riseLabelText.textColor, Red);
    EXPECT_EQ(a.infoArea.flatLabelText.textColor, VornQtGDIColor(165, 166, 166, 255));
    EXPECT_EQ(a.infoArea.fallPercentText.textColor, Green);
    EXPECT_EQ(a.infoArea.latestPriceLine.lineWidth, 2);
    EXPECT_EQ(a.infoArea.latestPriceLine.penStyle, Qt::DashLine);
    EXPECT_EQ(a.infoArea.latestPriceBox.pathAppearance.fillColor, VornQtGDIColor(29, 34, 40, 255));
    EXPECT_EQ(a.infoArea.positionCostLine.lineColor, VornQtGDIColor(232, 113, 219, 255));
    EXPECT_EQ(a.volumeInfoArea.flatBar.lineColor, VornQtGDIColor(247, 251, 255, 255));

    EXPECT_EQ(a.head.nameText.encodedType, VornQtGDITextEncodedUtf8);
    EXPECT_TRUE(a.head.nameText.font.bold());
    EXPECT_EQ(a.head.nameText.font.pointSize(), 12);
    EXPECT_EQ(a.head.maxNameWidth, 150);
    EXPECT_FALSE(a.head.showLegend);
    EXPECT_EQ(a.head.legendMarkSize.GetWidth(), 5);
    EXPECT_EQ(a.head.legendMarkSize.GetHeight(), 6);
    EXPECT_EQ(a.head.additionalText.encodedType, VornQtGDITextEncodedLocal8Bit);

    EXPECT_EQ(a.crossLine.showMode, 1);
    EXPECT_EQ(a.crossLine.horizontalMode, 1);
    EXPECT_FALSE(a.crossLine.showAverageHorizontalLine);
    EXPECT_EQ(a.crossLine.horizontalLine.lineColor, VornQtGDIColor(63, 118, 203, 255));
    EXPECT_EQ(a.crossLine.detailPanelBox.pathAppearance.fillColor, VornQtGDIColor(29, 34, 40, 180));
    // Zero alpha makes the panel's outline fully transparent, while its fill keeps alpha 180.
    EXPECT_EQ(a.crossLine.detailPanelBox.pathAppearance.lineColor.GetAlpha(), 0);
    EXPECT_EQ(a.crossLine.priceMarker.pathAppearance.lineWidth, 5);
    EXPECT_EQ(a.crossLine.priceMarker.pathAppearance.lineColor, VornQtGDIColor(128, 202, 255, 64));
    EXPECT_EQ(a.crossLine.priceMarkerRadius, 4);
    EXPECT_EQ(a.crossLine.volumeText.font.pointSize(), 10);
}

TEST(MinuteTrendAppearance, AreaFillIsSettledWhenThePaneAppearanceIsBuilt)
{
    VornQtUIComponentMinuteTrendInfoAreaAppearance gradient;
    ASSERT_TRUE(gradient.areaFill.useGradient);
    EXPECT_EQ(gradient.areaFill.gradientType, 0);
    // The outer parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the comma inside the braces.
    EXPECT_EQ(gradient.areaFill.gradientPositions, (std::vector<double> {0, 1}));
    // A fatal assertion, since the next lines index elements 0 and 1 and would read out of bounds
    // on a shorter vector.
    ASSERT_EQ(gradient.areaFill.gradientColors.size(), 2u);
    EXPECT_EQ(gradient.areaFill.gradientColors[0], VornQtGDIColor(61, 119, 185, 12));
    EXPECT_EQ(gradient.areaFill.gradientColors[1], VornQtGDIColor(61, 119, 185, 50));
    EXPECT_EQ(gradient.areaFill.lineColor.GetAlpha(), 0);

    gradient.gradientFill = false;
    EXPECT_TRUE(gradient.areaFill.useGradient) << "turning the flag off later changes nothing";

    // The fill mode has to be passed to the constructor; with false as the second argument the
    // fill is one solid, opaque colour.
    VornQtUIComponentMinuteTrendInfoAreaAppearance solid(true, false);
    EXPECT_FALSE(solid.areaFill.useGradient);
    EXPECT_EQ(solid.areaFill.fillColor, VornQtGDIColor(128, 202, 255, 255));
}

TEST(MinuteTrendAppearance, ChineseSpecialSwapsTheRiseAndFallPairsOnce)
{
    MinuteTrendProbe chart;
    // References rather than copies, so the lambda sees the colours as they stand after each
    // setter call.
    const auto& info = chart.appearance.infoArea;
    const auto& volume = chart.appearance.volumeInfoArea;
    const auto& cross = chart.appearance.crossLine;
    auto expectColors = [&](VornQtGDIColor rise, VornQtGDIColor fall, const char* when) {
        EXPECT_EQ(info.riseLabelText.textColor, rise) << when;
        EXPECT_EQ(info.risePercentText.textColor, rise) << when;
        EXPECT_EQ(volume.riseBar.lineColor, rise) << when;
        EXPECT_EQ(cross.detailRiseText.textColor, rise) << when;
        EXPECT_EQ(info.fallLabelText.textColor, fall) << when;
        EXPECT_EQ(info.fallPercentText.textColor, fall) << when;
        EXPECT_EQ(volume.fallBar.lineColor, fall) << when;
        EXPECT_EQ(cross.detailFallText.textColor, fall) << when;
    };
    EXPECT_TRUE(chart.GetIsChineseSpecial());
    expectColors(Red, Green, "new chart");
    chart.SetIsChineseSpecial(false);
    // Repeating the same value must change nothing. A setter that swapped on every call would be
    // back at red for rise here, and the "false twice" check would fail.
    chart.SetIsChineseSpecial(false);
    EXPECT_FALSE(chart.GetIsChineseSpecial());
    expectColors(Green, Red, "false twice");
    chart.SetIsChineseSpecial(true);
    expectColors(Red, Green, "true again");
    // The flat colour belongs to neither pair, so it still has its default after swapping there
    // and back.
    EXPECT_EQ(info.flatLabelText.textColor, VornQtGDIColor(165, 166, 166, 255));
}
