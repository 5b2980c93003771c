#include "CLayoutDispatchCenter.h"
#include "CToolTipCenter.h"
#include "FrameTestSupport.h"
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

using WidgetTest::MoveCursor;
using WidgetTest::TestFrame;

// The areas in the colours of a dark trading screen, so that each area's place and size
// can be told at a glance.
const char* const kStyle = R"(
#TitleTop { background: #1b1d26; border-bottom: 1px solid #2c2f3b; }
#NaviLeft { background: #14161d; border-right: 1px solid #2c2f3b; }
#QuoteCenter { background: #0d0e14; }
#HandicapRight { background: #11131a; border-left: 1px solid #2c2f3b; }
#StatusBottom { background: #1b1d26; border-top: 1px solid #2c2f3b; }
QLabel { color: #c8ccd8; font-size: 13px; }
QLabel#contentNaviLeft { font-size: 11px; }
QLabel#page { color: #e8b04a; font-size: 16px; }
)";

const char* const kAreaTexts[5] = {"导航\nNaviLeft", "Kest港美股   TitleTop", "行情列表\nQuoteCenter",
                                   "盘口\nHandicapRight", "StatusBottom   已连接"};

// A quote-window frame of the main window's proportions, each area labelled.
std::unique_ptr<TestFrame> StyledFrame(int windowId)
{
    auto frame = std::make_unique<TestFrame>(windowId, 58, 220);
    frame->setStyleSheet(QString::fromLatin1(kStyle));
    for (int area = 0; area < 5; ++area) {
        auto* label = static_cast<QLabel*>(frame->GetCustomWidget(static_cast<EMainLayout>(area)));
        label->setText(QString::fromUtf8(kAreaTexts[area]));
    }
    frame->setGeometry(40, 30, 720, 460);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    return frame;
}

QImage Save(QWidget* widget, const char* name)
{
    // Layout requests wait for the event loop, as they would on screen.
    QApplication::processEvents();
    const QImage picture = widget->grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QString::fromLatin1(name)).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
    return picture;
}

// The title strip across the top, the status bar across the bottom, the navigation bar on
// the left and the handicap panel (when shown, 220 px) on the right, the page between them,
// each in its colour and showing its label.
void ExpectFiveAreas(const TestFrame& frame, const QImage& picture, bool handicap)
{
    const int w = frame.width();
    const int h = frame.height();
    const int right = handicap ? w - 220 : w;
    const struct
    {
        EMainLayout area;
        QRect rect;
        QColor colour;
    } areas[] = {
        {TitleTop, QRect(0, 0, w, 30), QColor(0x1b, 0x1d, 0x26)},
        {NaviLeft, QRect(0, 30, 58, h - 60), QColor(0x14, 0x16, 0x1d)},
        {QuoteCenter, QRect(58, 30, right - 58, h - 60), QColor(0x0d, 0x0e, 0x14)},
        {HandicapRight, QRect(w - 220, 30, 220, h - 60), QColor(0x11, 0x13, 0x1a)},
        {StatusBottom, QRect(0, h - 30, w, 30), QColor(0x1b, 0x1d, 0x26)},
    };
    for (const auto& a : areas) {
        const QWidget* area = const_cast<TestFrame&>(frame).getWidget(a.area);
        SCOPED_TRACE(area->objectName().toStdString());
        if (a.area == HandicapRight && !handicap) {
            EXPECT_FALSE(area->isVisible());
            continue;
        }
        EXPECT_EQ(KestTest::RectIn(area, &frame), a.rect);
        EXPECT_TRUE(KestTest::IsShownWithin(const_cast<TestFrame&>(frame).GetCustomWidget(a.area), &frame, a.rect));
        // Away from the borders and the centred label.
        EXPECT_TRUE(KestTest::HasColourAt(picture, a.rect.topLeft() + QPoint(4 + (a.area == HandicapRight), 4), a.colour));
    }
}

TEST(MainFrameScreenshots, FrameNormalAndMaximizedShowTheFiveAreasInPlace)
{
    std::unique_ptr<TestFrame> frame = StyledFrame(2);
    const QImage normal = Save(frame.get(), "frame_normal");
    EXPECT_EQ(frame->size(), QSize(720, 460));
    ExpectFiveAreas(*frame, normal, true);
    for (const char* text : kAreaTexts)
        EXPECT_TRUE(KestTest::ShowsText(frame.get(), QString::fromUtf8(text)));

    frame->OnShowMaximized();
    const QImage maximized = Save(frame.get(), "frame_maximized");
    EXPECT_GT(frame->width(), 720);
    EXPECT_GT(frame->height(), 460);
    ExpectFiveAreas(*frame, maximized, true);
}

TEST(MainFrameScreenshots, StockPageInTheCentreWithTheHandicapHidden)
{
    std::unique_ptr<TestFrame> frame = StyledFrame(2);
    // The owner carries out the dispatcher's requests, as the main window does.
    QObject::connect(CLayoutDispatchCenter::GetInstance(), &CLayoutDispatchCenter::Signal_Widget_State_Change,
                     frame.get(), [&](EWidgetType type, EVisibleState visible) {
                         if (type == EWidgetType_HandicapRight)
                             visible == EVisibleState_Show ? frame->ShowWidget(HandicapRight)
                                                           : frame->HideWidget(HandicapRight);
                     });
    auto* page = new QLabel(QStringLiteral("个股详情  00700 腾讯控股\n(the stock page replaced the quote lists)"));
    page->setObjectName(QStringLiteral("page"));
    page->setAlignment(Qt::AlignCenter);
    frame->AddCustomWidget(QuoteCenter, page);
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Hide);
    ASSERT_TRUE(frame->IsWidgetHidden(HandicapRight));
    const QImage picture = Save(frame.get(), "frame_stock_page_handicap_hidden");
    ExpectFiveAreas(*frame, picture, false);
    EXPECT_EQ(frame->GetCustomWidget(QuoteCenter), page);
    EXPECT_TRUE(KestTest::ShowsText(frame.get(), QStringLiteral("个股详情  00700 腾讯控股"), true));
    EXPECT_FALSE(KestTest::ShowsText(frame.get(), QString::fromUtf8(kAreaTexts[3])));
    // The page's text in its amber.
    EXPECT_GT(KestTest::CountColour(picture, KestTest::RectIn(page, frame.get()), QColor(0xe8, 0xb0, 0x4a), 24), 20);
}

TEST(MainFrameScreenshots, InstantTooltipStandsOverItsRegisteredWidget)
{
    std::unique_ptr<TestFrame> frame = StyledFrame(0);
    auto* panel = new QWidget;
    auto* box = new QVBoxLayout(panel);
    auto* caption = new QLabel(QStringLiteral("换手率 ⓘ"));
    caption->setToolTip(QStringLiteral("换手率 = 成交量 / 流通股本"));
    box->addWidget(caption);
    box->addStretch();
    frame->AddCustomWidget(HandicapRight, panel);
    CToolTipCenter::GetInstance()->RegisterWidget(0, caption);

    const QPoint over = caption->mapToGlobal(caption->rect().center());
    MoveCursor(frame.get(), over - QPoint(1, 1));
    MoveCursor(frame.get(), over);
    ASSERT_TRUE(QToolTip::isVisible());

    // The tip is a window of its own: draw it over the frame where it stands.
    QImage picture = frame->grab().toImage();
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            tip = top;
            QPainter painter(&picture);
            painter.drawPixmap(top->pos() - frame->pos(), top->grab());
        }
    }
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("tooltip_instant")).isEmpty());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(static_cast<QLabel*>(tip)->text(), QStringLiteral("换手率 = 成交量 / 流通股本"));
    // Just under the pointer and inside the frame's picture.
    const QRect tipRect(tip->pos() - frame->pos(), tip->size());
    EXPECT_TRUE(picture.rect().contains(tipRect)) << tipRect.x() << "," << tipRect.y();
    EXPECT_GE(over.x(), tip->geometry().left());
    EXPECT_LE(over.x(), tip->geometry().right() + 20);
    EXPECT_GT(tip->geometry().top(), over.y());
    EXPECT_LT(tip->geometry().top(), over.y() + 40);
    EXPECT_TRUE(KestTest::IsNotBlank(picture.copy(tipRect)));
}

} // namespace
