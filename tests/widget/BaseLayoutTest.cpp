/*
 * Checks a template that gives a window one container per enumerated area and lets the content of
 * each area be swapped, hidden and shown. The typed tests run unchanged for every listed
 * enumeration: Instance turns an index into an area, and AreaWindow supplies a real window with
 * the containers placed in it. The plain tests at the end use fixed instances to look at mouse
 * tracking and at who destroys the containers. Tests about destruction watch the widgets through
 * QPointer and flush deferred deletes before they look.
 */
#include "CBaseLayout.h"
#include "FrameTestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A window over one area template, its areas stacked top to bottom.
template <typename E, int N>
class AreaWindow : public QWidget, public CBaseLayout<E, N>
{
public:
    // By the time this body runs both bases are complete, so the virtual call reaches the override
    // below; the same call from a base constructor could not.
    AreaWindow() { reLayout(); }

    using CBaseLayout<E, N>::getWidget;
    using CBaseLayout<E, N>::getLayout;

private:
    void reLayout() override
    {
        // Adding a container to this window's box makes it a child of the window, so from then on
        // the QWidget part destroys it.
        auto* box = new QVBoxLayout(this);
        for (int i = 0; i < N; ++i)
            box->addWidget(getWidget(static_cast<E>(i)));
    }
};

// Packs an enumeration and its area count into one type, because a typed suite hands each test a
// single type parameter.
template <typename E, int N>
struct Instance
{
    using Window = AreaWindow<E, N>;
    static constexpr int kCount = N;
    // The cast checks no range, so the tests can also form areas such as kCount or -1.
    static E Area(int i) { return static_cast<E>(i); }
};

// The instances that other parts of the GUI take from the library.
using ExportedInstances =
    ::testing::Types<Instance<EMainLayout, 5>, Instance<EPCLiveLayout, 2>, Instance<EPCBullListManLayout, 2>,
                     Instance<ETradeMainLayout, 3>, Instance<ETradeSubLayout, 5>, Instance<EAccountLayout, 5>,
                     Instance<EFastTradeLayout, 3>>;

void FlushDeferredDeletes()
{
    // deleteLater only posts an event, and no event loop runs between the steps of a test, so the
    // events are delivered by hand. The null receiver stands for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename T>
class BaseLayoutTest : public ::testing::Test
{
protected:
    // The fixture is built anew for each test, so no content is carried from one to the next.
    typename T::Window window;
};

TYPED_TEST_SUITE(BaseLayoutTest, ExportedInstances);

TYPED_TEST(BaseLayoutTest, EveryAreaIsAnEmptyTrackedContainerWithATightBox)
{
    for (int i = 0; i < TypeParam::kCount; ++i) {
        SCOPED_TRACE(i);
        QWidget* container = this->window.getWidget(TypeParam::Area(i));
        QHBoxLayout* box = this->window.getLayout(TypeParam::Area(i));
        ASSERT_NE(container, nullptr);
        ASSERT_NE(box, nullptr);
        // The box is the container's own layout, so whatever is added to it becomes a child of
        // that container.
        EXPECT_EQ(container->layout(), box);
        EXPECT_EQ(container->parentWidget(), &this->window);
        EXPECT_TRUE(container->hasMouseTracking());
        EXPECT_EQ(box->contentsMargins(), QMargins());
        EXPECT_EQ(box->spacing(), 0);
        EXPECT_EQ(this->window.GetCustomWidget(TypeParam::Area(i)), nullptr);
        // The window has not been shown yet, so hidden here means hidden by a call, not merely
        // invisible.
        EXPECT_FALSE(this->window.IsWidgetHidden(TypeParam::Area(i)));
    }
}

TYPED_TEST(BaseLayoutTest, SwappingHidesTheOldContentAndKeepsItsState)
{
    auto& window = this->window;
    // Takes the last area, index 4 when there are five, so that the closing loop can check all the
    // areas before it.
    const auto area = TypeParam::Area(TypeParam::kCount - 1);
    // isVisible() is true only when the ancestors are visible too, so the window has to be shown
    // before any content is checked.
    window.show();

    // A QPointer turns null if a swap deletes the widget, so the checks below notice a deletion
    // instead of reading a dangling pointer.
    QPointer<QLineEdit> first = new QLineEdit;
    QPointer<QLabel> second = new QLabel(QStringLiteral("second"));
    window.AddCustomWidget(area, first);
    first->setText(QStringLiteral("typed by the user"));
    EXPECT_EQ(window.GetCustomWidget(area), first.data());
    EXPECT_EQ(first->parentWidget(), window.getWidget(area));
    EXPECT_TRUE(first->isVisible());

    // The same widget again changes nothing.
    window.AddCustomWidget(area, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window.getLayout(area)->count(), 1);

    window.AddCustomWidget(area, second);
    EXPECT_EQ(window.GetCustomWidget(area), second.data());
    // The old content has left the layout, yet it stays a child of the container. That keeps it
    // owned while it is swapped out.
    EXPECT_EQ(window.getLayout(area)->count(), 1);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(first->parentWidget(), window.getWidget(area));
    EXPECT_TRUE(second->isVisible());

    // Back to the first: its state is still there.
    window.AddCustomWidget(area, first);
    EXPECT_EQ(window.GetCustomWidget(area), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), QStringLiteral("typed by the user"));
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isHidden());

    // A null widget is ignored; the other areas never changed.
    window.AddCustomWidget(area, nullptr);
    EXPECT_EQ(window.GetCustomWidget(area), first.data());
    for (int i = 0; i + 1 < TypeParam::kCount; ++i)
        EXPECT_EQ(window.GetCustomWidget(TypeParam::Area(i)), nullptr);
}

TYPED_TEST(BaseLayoutTest, HidingAnAreaLeavesItsContentAlone)
{
    auto& window = this->window;
    const auto area = TypeParam::Area(0);
    window.show();
    auto* content = new QLabel(QStringLiteral("content"));
    window.AddCustomWidget(area, content);

    window.HideWidget(area);
    EXPECT_TRUE(window.IsWidgetHidden(area));
    EXPECT_FALSE(content->isVisible());
    // The content is invisible only because its container is hidden. Its own hidden flag stays
    // clear, so showing the container is enough to bring it back.
    EXPECT_FALSE(content->isHidden());
    EXPECT_EQ(window.GetCustomWidget(area), content);

    window.ShowWidget(area);
    EXPECT_FALSE(window.IsWidgetHidden(area));
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(window.GetCustomWidget(area), content);
}

TYPED_TEST(BaseLayoutTest, AreasOutsideTheEnumerationHoldNothing)
{
    auto& window = this->window;
    // The two nearest misses: with three areas these are 3 and -1.
    for (const int outside : {TypeParam::kCount, -1}) {
        SCOPED_TRACE(outside);
        const auto area = TypeParam::Area(outside);
        // A refused widget gets no parent, so the test keeps ownership and the unique_ptr deletes
        // it.
        auto content = std::make_unique<QLabel>();
        window.AddCustomWidget(area, content.get());
        EXPECT_EQ(content->parentWidget(), nullptr);
        EXPECT_EQ(window.GetCustomWidget(area), nullptr);
        window.HideWidget(area);
        window.ShowWidget(area);
        EXPECT_FALSE(window.IsWidgetHidden(area));
        EXPECT_EQ(window.getWidget(area), nullptr);
        EXPECT_EQ(window.getLayout(area), nullptr);
    }
}

TYPED_TEST(BaseLayoutTest, TheWindowTakesContainersAndEveryContentWithIt)
{
    auto window = std::make_unique<typename TypeParam::Window>();
    QPointer<QWidget> container = window->getWidget(TypeParam::Area(0));
    QPointer<QWidget> shown = new QLabel;
    QPointer<QWidget> swappedOut = new QLabel;
    // Added first and replaced at once, so at destruction this label is in no layout and can go
    // only as a child of the container.
    window->AddCustomWidget(TypeParam::Area(0), swappedOut);
    window->AddCustomWidget(TypeParam::Area(0), shown);
    window.reset();
    FlushDeferredDeletes();
    EXPECT_TRUE(container.isNull());
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(swappedOut.isNull());
}

TEST(BaseLayout, ContentTreesGetMouseTrackingWhereverTheyGo)
{
    AreaWindow<EMainLayout, 5> window;
    auto* panel = new QWidget;
    auto* box = new QVBoxLayout(panel);
    auto* row = new QWidget;
    auto* rowBox = new QVBoxLayout(row);
    auto* deep = new QLabel;
    rowBox->addWidget(deep);
    box->addWidget(row);
    // Tracking is off by default. Checking that first proves that AddCustomWidget turned it on,
    // down to the label two levels below the panel.
    for (QWidget* w : {panel, row, static_cast<QWidget*>(deep)})
        ASSERT_FALSE(w->hasMouseTracking());
    window.AddCustomWidget(QuoteCenter, panel);
    for (QWidget* w : {panel, row, static_cast<QWidget*>(deep)})
        EXPECT_TRUE(w->hasMouseTracking());
}

// The template's part is destroyed after the widget's own when the window lists it first.
class TemplateFirstWindow : public CBaseLayout<EPCLiveLayout, 2>, public QWidget
{
public:
    TemplateFirstWindow()
    {
        auto* box = new QVBoxLayout(this);
        box->addWidget(getWidget(PCLiveLayout_Title));
        box->addWidget(getWidget(PCLiveLayout_Center));
    }

    using CBaseLayout<EPCLiveLayout, 2>::getWidget;

private:
    void reLayout() override {}
};

// A template that never places its containers.
class Unplaced : public CBaseLayout<ETradeMainLayout, 3>
{
public:
    using CBaseLayout<ETradeMainLayout, 3>::getWidget;

private:
    // Does nothing, so the containers never get a parent.
    void reLayout() override {}
};

TEST(BaseLayout, ContainersGoWhateverOwnsThem)
{
    // Containers the window already destroyed are not touched again (the sanitizer
    // build reports any use).
    auto first = std::make_unique<TemplateFirstWindow>();
    QPointer<QWidget> placed = first->getWidget(PCLiveLayout_Center);
    first->AddCustomWidget(PCLiveLayout_Center, new QLabel);
    // Bases are destroyed in reverse order of declaration: the QWidget part deletes its child
    // containers first, and the template's destructor then has to notice that they are gone.
    first.reset();
    FlushDeferredDeletes();
    EXPECT_TRUE(placed.isNull());

    // Containers nobody placed belong to the template and go through the event loop.
    auto unplaced = std::make_unique<Unplaced>();
    QPointer<QWidget> loose = unplaced->getWidget(TradeMainLayout_Center);
    ASSERT_EQ(loose->parent(), nullptr);
    unplaced.reset();
    // The destructor only schedules the deletion, so the container outlives its template until the
    // flush.
    EXPECT_FALSE(loose.isNull());
    FlushDeferredDeletes();
    EXPECT_TRUE(loose.isNull());
}

} // namespace
