/*
 * Covers the popups built on PopupWindow and CPopupBase as well as the picture handling of
 * BaseWidget. Clicks on buttons found by object name show whether the virtual slots are reached
 * and whether the defaults close the window. The other tests set titles, middle widgets, sizes or
 * pictures and read the result back from child widgets, layouts and grabbed pixels. Widgets handed
 * to a popup live on the stack here, so their order of declaration matters.
 */
#include "BaseWidget.h"
#include "CCommonPopup.h"
#include "CPopupBase.h"
#include "PopupTitleWnd.h"
#include "PopupWindow.h"
#include "WidgetProbe.h"

#include <QFile>
#include <QImage>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CountingWindow : public PopupWindow
{
public:
    int sure = 0;
    int closes = 0;
    // Neither override calls its base, so the window stays open and both buttons can be clicked in
    // turn.
    void SltSureBtnClicked() override { ++sure; }
    void CloseParent() override { ++closes; }
};

TEST(PopupWindow, SureAndTitleCloseReachOverridesAndDefaultsClose)
{
    CountingWindow counting;
    counting.show();
    QTest::mouseClick(counting.findChild<QPushButton*>("surebtn"), Qt::LeftButton);
    QTest::mouseClick(counting.findChild<QPushButton*>("closebtn"), Qt::LeftButton);
    EXPECT_EQ(counting.sure, 1);
    EXPECT_EQ(counting.closes, 1);
    EXPECT_TRUE(counting.isVisible());

    // Each button needs its own window, because the first click closes it.
    for (const char* button : {"surebtn", "closebtn"}) {
        PopupWindow plain;
        plain.show();
        QTest::mouseClick(plain.findChild<QPushButton*>(button), Qt::LeftButton);
        EXPECT_FALSE(plain.isVisible()) << button;
    }

    // A title whose parent has no CloseParent() slot: the button does nothing, quietly.
    QWidget host;
    // The host is a plain QWidget, so the click finds nothing to call and the host must stay
    // visible.
    auto* title = new PopupTitleWnd(&host);
    host.show();
    QTest::mouseClick(title->findChild<QPushButton*>("closebtn"), Qt::LeftButton);
    EXPECT_TRUE(host.isVisible());
}

TEST(PopupWindow, TitleMiddleAndStatusStrip)
{
    PopupWindow popup;
    popup.SetTitleWnd("温馨提示");
    EXPECT_EQ(popup.findChild<QLabel*>("titlelable")->text(), "温馨提示");
    EXPECT_EQ(popup.windowTitle(), "温馨提示");
    EXPECT_FALSE(popup.windowIcon().isNull());
    EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);

    QWidget* placed = popup.getMidWidget();
    // Declared after the popup and therefore destroyed before it.
    QLabel recorded("记录");
    popup.AddMidClientWidget(&recorded);
    EXPECT_EQ(popup.getMidWidget(), &recorded);
    EXPECT_EQ(popup.layout()->indexOf(&recorded), -1) << "recorded, not placed";
    // Index 1 is the place between title and status strip, still held by the widget the popup made
    // itself.
    EXPECT_EQ(popup.layout()->indexOf(placed), 1);

    popup.show();
    auto* status = popup.findChild<QWidget*>("statuswidget");
    auto* sure = popup.findChild<QPushButton*>("surebtn");
    EXPECT_EQ(status->height(), 40);
    EXPECT_LE(std::abs(sure->geometry().center().x() - status->width() / 2), 1) << "centred";
    popup.HideSureBtn();
    EXPECT_FALSE(sure->isVisible());
    popup.SetShowStatus(false);
    EXPECT_FALSE(status->isVisible());
    popup.SetShowStatus(true);
    EXPECT_TRUE(status->isVisible());
}

TEST(CPopupBase, ProductTitleClientAreaAndSizes)
{
    CCommonPopup popup;
    auto* title = popup.findChild<QLabel*>("title");
    EXPECT_EQ(title->text(), "Kest港美股");
    popup.SetTitle("提示");
    EXPECT_EQ(title->text(), "提示");
    EXPECT_EQ(popup.objectName(), "main");

    // The popup becomes the parent of both labels. Being declared later they are destroyed first
    // and leave its child list; declared earlier, they would be deleted by the popup while on the
    // stack.
    QLabel first("一"), second("二");
    popup.SetCentralWidget(&first);
    popup.SetCentralWidget(&second);
    popup.SetCentralWidget(nullptr);
    popup.show();
    EXPECT_EQ(first.parentWidget(), &popup);
    EXPECT_LT(first.x(), second.x()) << "appended side by side";
    EXPECT_GE(first.y(), 30) << "below the title strip";

    popup.SetClientSize(400, 300);
    // The title height is taken off the requested height: 300 - 30 = 270.
    EXPECT_EQ(popup.size(), QSize(400, 270));
    popup.SetTitleHeight(40);
    // A negative height is ignored and 40 stays, so the same request now gives 300 - 40 = 260.
    popup.SetTitleHeight(-5);
    popup.SetClientSize(400, 300);
    EXPECT_EQ(popup.size(), QSize(400, 260));
    EXPECT_EQ(popup.findChild<QWidget*>("title_widget")->height(), 40);

    QTest::mouseClick(popup.findChild<QPushButton*>("close"), Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
}

TEST(BaseWidget, BackgroundPictureSizesAndPaintsTheWidget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor("#3F76CB"));
    const QString path = dir.filePath("背景.png");
    ASSERT_TRUE(picture.save(path));
    // Owns the bytes for as long as constData() is used below. The file name is not ASCII, so the
    // path only resolves if it is read as UTF-8.
    const QByteArray utf8 = path.toUtf8();

    BaseWidget widget;
    EXPECT_TRUE(widget.windowFlags() & Qt::FramelessWindowHint);
    widget.resize(10, 10);
    EXPECT_FALSE(widget.SetBackgroundImg(nullptr));
    // The refused null must not touch the size set just before.
    EXPECT_EQ(widget.size(), QSize(10, 10));

    ASSERT_TRUE(widget.SetBackgroundImg(utf8.constData()));
    EXPECT_EQ(widget.size(), QSize(64, 48));
    // The middle of the 64 x 48 picture, which is one solid colour.
    EXPECT_EQ(widget.grab().toImage().pixelColor(32, 24), QColor("#3F76CB"));

    // Not a picture: a clear false, and the current picture and size stay.
    QFile broken(dir.filePath("broken.png"));
    // The file exists but holds no image, so the failure comes from decoding it, whereas
    // missing.png fails because there is no file.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a png");
    broken.close();
    EXPECT_FALSE(widget.SetBackgroundImg(dir.filePath("broken.png").toUtf8().constData()));
    EXPECT_FALSE(widget.SetBackgroundImg(dir.filePath("missing.png").toUtf8().constData()));
    EXPECT_EQ(widget.size(), QSize(64, 48));
    EXPECT_EQ(widget.grab().toImage().pixelColor(32, 24), QColor("#3F76CB"));

    EXPECT_FALSE(widget.setLogo(nullptr));
    EXPECT_FALSE(widget.setLogo(dir.filePath("missing.png").toUtf8().constData()));
    // windowIcon() falls back to the application's icon, so this holds only while the application
    // has none set.
    EXPECT_TRUE(widget.windowIcon().isNull());
    EXPECT_TRUE(widget.setLogo(utf8.constData()));
    EXPECT_FALSE(widget.windowIcon().isNull());
}

} // namespace
