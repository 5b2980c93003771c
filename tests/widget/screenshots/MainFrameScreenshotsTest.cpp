#include "CLayoutDispatchCenter.h"
#include "CToolTipCenter.h"
#include "FrameTestSupport.h"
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

void Save(QWidget* widget, const char* name)
{
    // Layout requests wait for the event loop, as they would on screen.
    QApplication::processEvents();
    EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("widget"), QString::fromLatin1(name)).isEmpty());
}

TEST(MainFrameScreenshots, FrameNormalAndMaximized)
{
    std::unique_ptr<TestFrame> frame = StyledFrame(2);
    Save(frame.get(), "frame_normal");
    frame->OnShowMaximized();
    Save(frame.get(), "frame_maximized");
}

TEST(MainFrameScreenshots, CentreSwappedAndHandicapHiddenOnRequest)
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
    Save(frame.get(), "frame_stock_page_handicap_hidden");
}

TEST(MainFrameScreenshots, InstantTooltipOfARegisteredWidget)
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
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(top->pos() - frame->pos(), top->grab());
        }
    }
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("tooltip_instant")).isEmpty());
}

} // namespace
