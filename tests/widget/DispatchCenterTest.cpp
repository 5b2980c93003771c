#include "CLayoutDispatchCenter.h"
#include "CPopupWndCenter.h"
#include "FrameTestSupport.h"

#include <QSignalSpy>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Receives the area requests as the main window does, by signature text.
class AreaOwner : public QObject
{
    Q_OBJECT
public:
    QList<QPair<int, int>> requests;

public slots:
    void SltWidgetStateChange(EWidgetType type, EVisibleState visible) { requests.append({type, visible}); }
};

TEST(LayoutDispatchCenter, EveryRequestIsPassedOnAlsoWhenNothingChanges)
{
    CLayoutDispatchCenter* center = CLayoutDispatchCenter::GetInstance();
    EXPECT_EQ(center, CLayoutDispatchCenter::GetInstance());
    AreaOwner owner;
    // The signal and slot are matched as text at run time, so a changed enum or method name still
    // compiles and shows up only here.
    ASSERT_TRUE(QObject::connect(center, SIGNAL(Signal_Widget_State_Change(EWidgetType, EVisibleState)), &owner,
                                 SLOT(SltWidgetStateChange(EWidgetType, EVisibleState))));

    center->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
    center->SetWidgetState(EWidgetType_HandicapRight, EVisibleState_Show);
    center->SetWidgetState(EWidgetType_NewsBoard, EVisibleState_Hide);
    center->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Show);
    // Sender and owner share a thread, so each slot has run before SetWidgetState returns and no
    // event loop is needed. The repeated {0, 1} shows that an unchanged state is not filtered out.
    const QList<QPair<int, int>> expected{{0, 1}, {0, 1}, {2, 0}, {1, 1}};
    EXPECT_EQ(owner.requests, expected);

    // A request made on another thread arrives queued on the owner's thread.
    QObject::disconnect(center, nullptr, &owner, nullptr);
    // An explicitly queued connection fails at once if an argument type is unknown to the
    // meta-type system, so this assertion also covers the registration of both enums.
    ASSERT_TRUE(QObject::connect(center, SIGNAL(Signal_Widget_State_Change(EWidgetType, EVisibleState)), &owner,
                                 SLOT(SltWidgetStateChange(EWidgetType, EVisibleState)), Qt::QueuedConnection));
    owner.requests.clear();
    QThread* worker = QThread::create([center] { center->SetWidgetState(EWidgetType_NewsBoard, EVisibleState_Show); });
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    // The worker has already finished, but its request stays in the owner's event queue until this
    // wait runs the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.requests.isEmpty(); }, 5000));
    EXPECT_EQ(owner.requests, (QList<QPair<int, int>>{{2, 1}}));
}

// Makes a window that is not yet shown and belongs to the caller; the centre is handed only the
// raw pointer.
std::unique_ptr<QWidget> Popup()
{
    auto popup = std::make_unique<QWidget>();
    popup->setGeometry(200, 150, 240, 160);
    return popup;
}

TEST(PopupWndCenter, FindsShowsAndRaisesRegisteredWindows)
{
    CPopupWndCenter* center = CPopupWndCenter::GetInstance();
    EXPECT_EQ(center, CPopupWndCenter::GetInstance());

    // Nothing under the id.
    EXPECT_FALSE(center->Contains(5));
    EXPECT_EQ(center->GetWnd(5), nullptr);
    EXPECT_FALSE(center->ShowWnd(5));

    // A minimized window comes back in its normal state and active.
    std::unique_ptr<QWidget> status = Popup();
    center->Register(2, status.get());
    status->showMinimized();
    ASSERT_TRUE(status->isMinimized());
    EXPECT_TRUE(center->Contains(2));
    EXPECT_EQ(center->GetWnd(2), status.get());
    EXPECT_TRUE(center->ShowWnd(2));
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(status->isMinimized());
    // Activation is granted by the window system some time after ShowWnd returns, hence a wait
    // instead of a direct check.
    EXPECT_TRUE(QTest::qWaitForWindowActive(status.get()));

    // So does a maximized one.
    status->showMaximized();
    EXPECT_TRUE(center->ShowWnd(2));
    EXPECT_FALSE(status->isMaximized());

    // A later registration replaces the earlier one.
    std::unique_ptr<QWidget> first = Popup();
    std::unique_ptr<QWidget> second = Popup();
    center->Register(3, first.get());
    center->Register(3, second.get());
    EXPECT_EQ(center->GetWnd(3), second.get());
    EXPECT_TRUE(center->ShowWnd(3));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
}

TEST(PopupWndCenter, AnEntryWithoutALivingWindowShowsNothing)
{
    CPopupWndCenter* center = CPopupWndCenter::GetInstance();
    center->Register(6, nullptr);
    EXPECT_TRUE(center->Contains(6));
    EXPECT_EQ(center->GetWnd(6), nullptr);
    EXPECT_FALSE(center->ShowWnd(6));

    std::unique_ptr<QWidget> popup = Popup();
    center->Register(7, popup.get());
    // Destroying the window leaves its id registered, but the lookup turns to null instead of
    // returning the old pointer.
    popup.reset();
    EXPECT_TRUE(center->Contains(7));
    EXPECT_EQ(center->GetWnd(7), nullptr);
    EXPECT_FALSE(center->ShowWnd(7));
}

} // namespace

#include "DispatchCenterTest.moc"
