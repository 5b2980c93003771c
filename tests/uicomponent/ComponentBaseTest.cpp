/*
 * Checks the common behaviour of the chart components in both drawing modes: painting in the
 * widget's own paint event, and drawing into the scene of a QGraphicsView. A typical test gets a
 * chart from ShownChart, which empties the redraw log, then acts on it and compares the recorded
 * redraws, signals or pixels. Widget mode redraws only when a paint event arrives, so such tests
 * call Paint or process events first, while scene mode redraws during the call. Other tests cover
 * the lifetime of data sources, deletion from within a signal, meta objects and the validity rules
 * of the instrument records.
 */
#include "PixelProbe.h"
#include "TestChart.h"
#include "VornQtUIComponent.h"
#include "VornQtUIComponentAppearance.h"
#include "VornQtUIComponentInstrumentDynamicData.h"
#include "VornQtUIComponentInstrumentStaticData.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsView>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A chart shown at a fixed size, with its redraw log emptied.
std::unique_ptr<TestChart> ShownChart(bool useGraphics, int width = 300, int height = 200)
{
    auto chart = std::make_unique<TestChart>(useGraphics);
    chart->resize(width, height);
    chart->show();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
    QCoreApplication::processEvents();
    // Cleared last, after the window is exposed and its events are handled, so the paints of
    // showing it do not count as redraws of the test.
    chart->redraws.clear();
    return chart;
}

// Lets a pending paint event of a widget-mode chart happen.
void Paint(TestChart& chart)
{
    // repaint() paints at once, without waiting for the event loop; processEvents() then delivers
    // whatever is still queued.
    chart.repaint();
    QCoreApplication::processEvents();
}

// The component's signals in the order they came.
struct SignalLog
{
    // The handlers hold a pointer to this log, so it must stay in place for as long as the
    // component can signal.
    explicit SignalLog(VornQtUIComponentBase& component)
    {
        QObject::connect(&component, &VornQtUIComponentBase::Signal_Vorn_UIComponent_Selected,
                         [this] { names.push_back("selected"); });
        QObject::connect(&component, &VornQtUIComponentBase::Signal_Vorn_UIComponent_MouseClicked,
                         [this](QMouseEvent* event) {
                             names.push_back("clicked");
                             // Copied during the signal, because the event belongs to its sender
                             // and may not outlive the call.
                             clickPositions.push_back(event->pos());
                         });
        QObject::connect(&component, &VornQtUIComponentBase::Signal_Vorn_UIComponent_MouseDoubleClicked,
                         [this] { names.push_back("double"); });
    }
    std::vector<std::string> names;
    // Gets one entry for each "clicked" in names.
    std::vector<QPoint> clickPositions;
};

// Delivers the event directly to the widget and returns after it is handled, so a sequence can put
// a leave or a focus loss between press and release.
void Send(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButton button = Qt::LeftButton)
{
    // The buttons argument is the state after the event: a release leaves none held, while the
    // other types report the button as down.
    QMouseEvent event(type, position, widget->mapToGlobal(position), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void FocusOut(QWidget* widget)
{
    QFocusEvent event(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Storing the source and redrawing are separate decisions. The pointer is kept in each case, even
// for an invalid source, but a redraw needs a source that is present, valid and changed.
TEST(ComponentBase, SetDataSourceRedrawsInFullOnlyForAValidChangedSource)
{
    struct Case
    {
        const char* name;
        bool hasSource;
        bool valid;
        bool changed;
        bool redraws;
    };
    const Case cases[] = {
        {"no source", false, true, true, false},
        {"invalid source", true, false, true, false},
        {"unchanged source", true, true, false, false},
        {"valid changed source", true, true, true, true},
    };
    for (const Case& c : cases) {
        auto chart = ShownChart(true);
        TestSource source;
        source.valid = c.valid;
        // Set before SetDataSource, which takes it into account when it decides on the redraw.
        chart->sourceChanged = c.changed;
        chart->SetDataSource(c.hasSource ? &source : nullptr);
        EXPECT_EQ(chart->GetDataSource(), c.hasSource ? &source : nullptr) << c.name;
        // Fatal on purpose: the checks below read redraws[0], which must exist.
        ASSERT_EQ(chart->redraws.size(), c.redraws ? 1u : 0u) << c.name;
        if (c.redraws) {
            EXPECT_TRUE(chart->redraws[0].full) << c.name;
            EXPECT_TRUE(chart->redraws[0].dataChange) << c.name;
        }
        // source is declared after chart and so is destroyed before it; detaching first keeps its
        // destruction out of this test.
        chart->SetDataSource(nullptr);
    }
}

// Follows two separate flags of a redraw. full comes from the latest request, while dataChange
// says that the source has to be read again and stays pending until a redraw has done so.
// seriesCopies counts the reads, so needless ones are noticed as well.
TEST(ComponentBase, RedrawsTellADataChangeFromAPaintOnlyRepaint)
{
    for (bool useGraphics : {false, true}) {
        SCOPED_TRACE(useGraphics ? "scene mode" : "widget mode");
        auto chart = ShownChart(useGraphics);
        TestSource source;
        source.closes = {10, 11, 12};
        // Widget mode needs a forced paint to produce its record; scene mode has already redrawn.
        // An empty log fails the check and gives a default record, so back() is not called on an
        // empty list.
        const auto last = [&] {
            if (!useGraphics)
                Paint(*chart);
            EXPECT_FALSE(chart->redraws.empty());
            return chart->redraws.empty() ? TestChart::RedrawRecord {} : chart->redraws.back();
        };

        chart->SetDataSource(&source);
        TestChart::RedrawRecord r = last();
        EXPECT_TRUE(r.full);
        EXPECT_TRUE(r.dataChange);
        EXPECT_EQ(chart->series, source.closes);

        chart->UpdateUI(false);
        r = last();
        EXPECT_FALSE(r.full);
        EXPECT_FALSE(r.dataChange);

        // A middle edit told by UpdateUI(true) is read, even when a paint-only request
        // follows before the paint (whose full flag is the last call's).
        source.closes[1] = 15;
        chart->UpdateUI(true);
        chart->UpdateUI(false);
        r = last();
        if (useGraphics) {
            // Scene mode redraws at each call: the change is read by the first.
            ASSERT_GE(chart->redraws.size(), 2u);
            // The last record belongs to UpdateUI(false), so the one before it is the answer to
            // UpdateUI(true).
            const TestChart::RedrawRecord changed = chart->redraws[chart->redraws.size() - 2];
            EXPECT_TRUE(changed.full);
            EXPECT_TRUE(changed.dataChange);
            EXPECT_FALSE(r.dataChange);
        } else {
            // Both calls end in a single paint here, so the change announced by the first must
            // survive the second.
            EXPECT_TRUE(r.dataChange);
        }
        EXPECT_FALSE(r.full);
        EXPECT_EQ(chart->series, source.closes);
        // Baseline for the steps below, which may repaint but must not raise the count.
        const int copies = chart->seriesCopies;

        // Resizes and selection repaint without reading the source again.
        chart->resize(320, 210);
        QCoreApplication::processEvents();
        // Without the frame a change of selection asks for no repaint, and the step would prove
        // nothing.
        chart->showSelectionFrame = true;
        chart->SetIsSelected(true);
        last();
        EXPECT_EQ(chart->seriesCopies, copies);

        // The same source reporting no change does not redraw.
        chart->sourceChanged = false;
        const size_t before = chart->redraws.size();
        chart->SetDataSource(&source);
        // Gives a widget-mode repaint, if one was asked for, the chance to happen before the
        // records are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(chart->redraws.size(), before);

        // Another source, even an invalid one that asks for no redraw, is read at the
        // next repaint.
        TestSource other;
        other.valid = false;
        // The chart still reports no change and the source is invalid, so this call asks for no
        // redraw; the data change has to be remembered until UpdateUI(false).
        chart->SetDataSource(&other);
        chart->UpdateUI(false);
        r = last();
        EXPECT_TRUE(r.dataChange);
        // The new source has no closes, so the three values of the old one must be gone.
        EXPECT_TRUE(chart->series.empty());

        // So is the held source going away.
        chart->sourceChanged = true;
        // sourceChanged is true again, so setting this source leads to a redraw that reads its two
        // closes.
        auto held = std::make_unique<TestSource>();
        held->closes = {1, 2};
        chart->SetDataSource(held.get());
        last();
        EXPECT_EQ(chart->series.size(), 2u);
        held.reset();
        // The component notices the destruction by itself and gives null, not a pointer to a dead
        // object.
        EXPECT_EQ(chart->GetDataSource(), nullptr);
        chart->UpdateUI(false);
        r = last();
        EXPECT_TRUE(r.dataChange);
        EXPECT_TRUE(chart->series.empty());
    }
}

// Each sequence runs on a new chart, in both modes. A click toggles the selection and sends
// "clicked"; "selected" comes before it, and only when the click selects. A leave or a focus loss
// between press and release drops the click.
TEST(ComponentBase, ClickIsAPressAndAReleaseAtOnePosition)
{
    using Sequence = std::function<void(QWidget*)>;
    struct Case
    {
        const char* name;
        Sequence sequence;
        std::vector<std::string> signalNames;
        bool selected;
    };
    const QPoint at(10, 10);
    const Case cases[] = {
        {"click selects", [&](QWidget* w) {
             QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
         }, {"selected", "clicked"}, true},
        {"second click deselects", [&](QWidget* w) {
             // The first click gives "selected" and "clicked", the second deselects and adds only
             // "clicked".
             QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
         }, {"selected", "clicked", "clicked"}, false},
        {"right button clicks too", [&](QWidget* w) { QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, at); },
         {"selected", "clicked"}, true},
        {"one pixel move cancels", [&](QWidget* w) {
             QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
             // One pixel below the press at (10, 10): there is no tolerance for small movements.
             QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 11));
         }, {}, false},
        {"leave cancels", [&](QWidget* w) {
             Send(w, QEvent::MouseButtonPress, at);
             Leave(w);
             Send(w, QEvent::MouseButtonRelease, at);
         }, {}, false},
        {"focus out cancels", [&](QWidget* w) {
             Send(w, QEvent::MouseButtonPress, at);
             FocusOut(w);
             Send(w, QEvent::MouseButtonRelease, at);
         }, {}, false},
        {"release without press", [&](QWidget* w) { Send(w, QEvent::MouseButtonRelease, at); }, {}, false},
        {"moving away and back is still a click", [&](QWidget* w) {
             Send(w, QEvent::MouseButtonPress, at);
             // Only the positions of press and release are compared, so a detour between them does
             // not cancel the click.
             Send(w, QEvent::MouseMove, QPoint(40, 40));
             Send(w, QEvent::MouseButtonRelease, at);
         }, {"selected", "clicked"}, true},
        {"double click", [&](QWidget* w) {
             // Follows the order in which Qt reports a double click. The first pair selects; the
             // double-click event then counts as a press, so the last release completes a second
             // click, which deselects.
             Send(w, QEvent::MouseButtonPress, at);
             Send(w, QEvent::MouseButtonRelease, at);
             Send(w, QEvent::MouseButtonDblClick, at);
             Send(w, QEvent::MouseButtonRelease, at);
         }, {"selected", "clicked", "double", "clicked"}, false},
    };
    for (bool useGraphics : {false, true}) {
        for (const Case& c : cases) {
            auto chart = ShownChart(useGraphics);
            SignalLog log(*chart);
            // Events go to the chart itself in both modes, not to the view inside it.
            c.sequence(chart.get());
            EXPECT_EQ(log.names, c.signalNames) << c.name << (useGraphics ? " (scene mode)" : "");
            EXPECT_EQ(chart->IsSelected(), c.selected) << c.name;
            for (const QPoint& p : log.clickPositions)
                EXPECT_EQ(p, at) << c.name;
        }
    }
}

// Signals and repaints follow different rules: selecting signals each time, even when already
// selected, while a repaint needs both a visible frame and a real change of state.
TEST(ComponentBase, SetIsSelectedSignalsEverySelection)
{
    auto chart = ShownChart(true);
    SignalLog log(*chart);
    chart->SetIsSelected(true);
    chart->SetIsSelected(true);
    chart->SetIsSelected(false);
    // Two calls with true give two signals; the call with false gives none.
    EXPECT_EQ(log.names, (std::vector<std::string> {"selected", "selected"}));
    EXPECT_TRUE(chart->redraws.empty()); // no selection frame, nothing to repaint

    chart->showSelectionFrame = true;
    // The chart is deselected at this point, so this call is a change and the next one is not.
    chart->SetIsSelected(true);
    chart->SetIsSelected(true);
    EXPECT_EQ(chart->redraws.size(), 1u); // only the change repaints
}

// A component must not touch its members after a signal whose receiver has deleted it. The cases
// delete it on selection, on a double click and on a plain click.
TEST(ComponentBase, ReceiverMayDeleteTheComponentFromItsSignals)
{
    for (auto signal : {&VornQtUIComponentBase::Signal_Vorn_UIComponent_Selected,
                        &VornQtUIComponentBase::Signal_Vorn_UIComponent_MouseDoubleClicked}) {
        // The receiver deletes the chart itself, so it is made with plain new and only watched; an
        // owning pointer would delete it twice.
        QPointer<TestChart> chart(new TestChart(false));
        QObject::connect(chart.data(), signal, [&] { delete chart.data(); });
        Send(chart, QEvent::MouseButtonPress, QPoint(3, 3));
        // "Selected" is sent when the release completes a click, "double-clicked" by the
        // double-click event itself, so the second event depends on the signal under test.
        Send(chart, signal == &VornQtUIComponentBase::Signal_Vorn_UIComponent_Selected ? QEvent::MouseButtonRelease
                                                                                        : QEvent::MouseButtonDblClick,
             QPoint(3, 3));
        EXPECT_TRUE(chart.isNull());
    }
    QPointer<TestChart> chart(new TestChart(false));
    chart->SetIsSelected(true); // the next click deselects: only MouseClicked comes
    QObject::connect(chart.data(), &VornQtUIComponentBase::Signal_Vorn_UIComponent_MouseClicked,
                     [&](QMouseEvent*) { delete chart.data(); });
    Send(chart, QEvent::MouseButtonPress, QPoint(3, 3));
    Send(chart, QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_TRUE(chart.isNull());
}

// Draws one source at one size in both modes and compares the pictures, after making sure that
// they are not merely both empty.
TEST(ComponentBase, WidgetAndSceneModeRenderTheSamePixels)
{
    TestSource source;
    source.closes = {10, 10.8, 10.4, 11.6, 12.2, 11.9, 11.1, 11.5, 12.8, 12.6};
    auto widget = ShownChart(false);
    auto scene = ShownChart(true);
    widget->SetDataSource(&source);
    scene->SetDataSource(&source);
    QCoreApplication::processEvents();
    const QImage widgetImage = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage sceneImage = scene->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // grab() works in device pixels, so this also requires a pixel ratio of 1, on which the fixed
    // positions below rely.
    ASSERT_EQ(widgetImage.size(), QSize(300, 200));
    EXPECT_EQ(sceneImage.size(), widgetImage.size());
    // Something was drawn on the background: frame, title, candles.
    QImage background(300, 200, QImage::Format_ARGB32);
    background.fill(QColor(13, 14, 20));
    // More than 1000 of the 60000 pixels must differ from a plain background, or two blank
    // pictures would pass the next check.
    EXPECT_GT(PixelProbe::CountDifferent(widgetImage, background, 0), 1000);
    // Leaves room for small drawing differences between the modes: at most 30 of 60000 pixels, or
    // 0.05 percent, may count as different.
    EXPECT_LE(PixelProbe::CountDifferent(widgetImage, sceneImage, 48), 30);
    EXPECT_EQ(widget->GetRect().GetWidth(), 300);
    // The background is the component's colour in both modes.
    EXPECT_EQ(widgetImage.pixelColor(5, 195), QColor(13, 14, 20));
    EXPECT_EQ(sceneImage.pixelColor(5, 195), QColor(13, 14, 20));
}

TEST(ComponentBase, SceneModeFollowsResizesAtOnce)
{
    auto chart = ShownChart(true, 200, 100);
    // No events are processed after this, so the redraw checked next must have happened within
    // resize().
    chart->resize(300, 200);
    ASSERT_FALSE(chart->redraws.empty());
    const VornQtGDIRect r = chart->GetRect();
    EXPECT_EQ(r.GetLeft(), 0);
    EXPECT_EQ(r.GetTop(), 0);
    EXPECT_EQ(r.GetWidth(), 300);
    EXPECT_EQ(r.GetHeight(), 200);
    // A new size changes no data, so the redraw is not a full one.
    EXPECT_FALSE(chart->redraws.back().full);
    EXPECT_EQ(chart->redraws.back().rect.GetWidth(), 300);
    auto* view = chart->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    // The scene covers exactly the widget's area, so scene coordinates equal widget pixels; a
    // frame around the view would take some of them away.
    EXPECT_EQ(view->sceneRect(), QRectF(0, 0, 300, 200));
    EXPECT_FALSE(view->renderHints().testFlag(QPainter::Antialiasing));
    EXPECT_EQ(view->frameStyle(), 0);
}

// In a component of 300 by 200, columns 0 and 1 have the frame colour and column 2 does not. At
// the lower edge the frame reaches row 199, the last one.
TEST(ComponentBase, SelectionFrameIsTwoPixelsInsideTheComponent)
{
    for (bool useGraphics : {false, true}) {
        auto chart = ShownChart(useGraphics);
        chart->showSelectionFrame = true;
        chart->SetIsSelected(true);
        QCoreApplication::processEvents();
        const QImage image = chart->grab().toImage();
        const QColor frame(66, 191, 254);
        EXPECT_EQ(image.pixelColor(0, 100), frame) << useGraphics;
        EXPECT_EQ(image.pixelColor(1, 100), frame) << useGraphics;
        EXPECT_NE(image.pixelColor(2, 100), frame) << useGraphics;
        EXPECT_EQ(image.pixelColor(150, 199), frame) << useGraphics;
        // Deselecting has to repaint as well, or the frame would stay in the picture.
        chart->SetIsSelected(false);
        QCoreApplication::processEvents();
        EXPECT_NE(chart->grab().toImage().pixelColor(0, 100), frame) << useGraphics;
    }
}

// A chart whose owner answers a signal sent during the redraw with a new source at once.
class AnsweredChart : public TestChart
{
public:
    AnsweredChart()
        : TestChart(true)
    {
    }

protected:
    // Sends the signal between two drawing steps, so a receiver can call SetDataSource while the
    // painter is still in use.
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect area, bool full) override
    {
        TestChart::Redraw(painter, area, full);
        emit Signal_Vorn_UIComponent_Customized_Additional_Draw(painter, area);
        // Adds one item to the scene after the signal; the item count at the end of the test below
        // allows for it.
        VornQtGDILineElement mark;
        painter.DrawLine(mark);
    }
};

// A redraw asked for while another one is running has to wait until that one is finished, and must
// then start from an empty scene.
TEST(ComponentBase, SceneRedrawAskedForDuringARedrawRunsAfterIt)
{
    AnsweredChart chart;
    chart.resize(200, 100);
    TestSource source;
    source.closes = {1, 2, 3};
    int answers = 0;
    QObject::connect(&chart, &VornQtUIComponentBase::Signal_Vorn_UIComponent_Customized_Additional_Draw,
                     [&](VornQtGDIPainter&, VornQtGDIRect) {
                         // Only the first signal is answered. The second redraw sends the signal
                         // again, and answering that too would ask for redraw after redraw.
                         if (answers++ == 0)
                             chart.SetDataSource(&source);
                     });
    chart.UpdateUI(false);
    // Counted before events are processed, so it covers the first redraw alone, which had no
    // source to draw.
    const int itemsOfOneRedraw = chart.findChild<QGraphicsView*>()->scene()->items().size();
    QCoreApplication::processEvents();
    // One redraw comes from UpdateUI and one from the source set during it.
    ASSERT_EQ(chart.redraws.size(), 2u);
    EXPECT_TRUE(chart.redraws[1].dataChange);
    EXPECT_EQ(chart.series, source.closes);
    // The second redraw replaced the first picture instead of drawing into it.
    const int items = chart.findChild<QGraphicsView*>()->scene()->items().size();
    // The second picture includes the three closes, so it needs more items than the first.
    EXPECT_GT(items, itemsOfOneRedraw);
    TestChart plain(true);
    plain.resize(200, 100);
    plain.SetDataSource(&source);
    // A plain chart draws the same source once; the 1 is the additional line of AnsweredChart.
    // Items left over from the first redraw would push the count higher.
    EXPECT_EQ(items, plain.findChild<QGraphicsView*>()->scene()->items().size() + 1);
}

// Covers three orders of destruction: the component first, a source after it was detached, and a
// source that is still held.
TEST(ComponentBase, ComponentNeverDeletesItsSource)
{
    // The source outlives the component.
    QPointer<TestSource> source(new TestSource);
    source->closes = {1, 2};
    {
        auto chart = ShownChart(false);
        chart->SetDataSource(source);
        Paint(*chart);
    }
    // The chart is gone at the end of the block above, and the source must still be alive.
    ASSERT_FALSE(source.isNull());
    source->closes.push_back(3); // still usable

    // The component outlives a source it was detached from.
    for (bool useGraphics : {false, true}) {
        auto chart = ShownChart(useGraphics);
        auto detached = std::make_unique<TestSource>();
        detached->closes = {4, 5};
        chart->SetDataSource(detached.get());
        chart->SetDataSource(nullptr);
        detached.reset();
        // Forces a full redraw, which would read freed memory if the chart had kept the pointer to
        // the detached source.
        chart->UpdateUI(true);
        Paint(*chart);
        EXPECT_TRUE(chart->series.empty());

        // And one that went away while still held.
        auto held = std::make_unique<TestSource>();
        held->closes = {6};
        chart->SetDataSource(held.get());
        held.reset();
        chart->UpdateUI(false);
        Paint(*chart);
        EXPECT_EQ(chart->GetDataSource(), nullptr);
        EXPECT_TRUE(chart->series.empty());
    }
    // The QPointer only watches and the source has no parent, so the test has to delete it.
    delete source.data();
}

// A class without its own meta object would report the name of its base class, and casts by type
// would not tell the two apart.
TEST(ComponentBase, ClassesCarryTheirMetaObjects)
{
    TestChart chart(false);
    QObject* object = &chart;
    EXPECT_NE(qobject_cast<VornQtUIComponentMarketTrend*>(object), nullptr);
    EXPECT_NE(qobject_cast<VornQtUISelfDrawComponent*>(object), nullptr);
    EXPECT_NE(qobject_cast<VornQtUIComponentBase*>(object), nullptr);
    VornQtUISelfDrawComponent layer;
    // The cast starts from a plain QObject, so the meta object alone decides, and a component that
    // is not a market trend must give null.
    EXPECT_EQ(qobject_cast<VornQtUIComponentMarketTrend*>(static_cast<QObject*>(&layer)), nullptr);
    EXPECT_STREQ(layer.metaObject()->className(), "VornQtUISelfDrawComponent");
    VornQtUIComponentAppearance appearance;
    EXPECT_STREQ(appearance.metaObject()->className(), "VornQtUIComponentAppearance");
    TestSource source;
    EXPECT_NE(qobject_cast<VornQtUIComponentDataSourceBase*>(static_cast<QObject*>(&source)), nullptr);
    EXPECT_TRUE(VornQtUIComponentDataSourceBase().IsValid());
    EXPECT_FALSE(layer.IsUseGraphics());
    EXPECT_TRUE(VornQtUIComponentBase(VornQtGDIColor(), true).IsUseGraphics());
    // Only shows that the class can be built without arguments.
    VornQtUIComponent plain;
    (void)plain;
}

// The first static case is complete, and each later one breaks a single rule, so a failure points
// to the rule in question.
TEST(ComponentRecords, Validity)
{
    struct StaticCase
    {
        const char* name;
        // name_ is the instrument's name, while name above is the label of the case.
        std::string code, name_;
        int type;
        // Has to hold an even number of times, and not zero: four entries or two can be valid,
        // three or none cannot.
        std::vector<long long> sessions;
        bool valid;
    };
    const StaticCase cases[] = {
        {"complete", "00700", "腾讯控股", 2, {930, 1200, 1300, 1600}, true},
        {"odd session list", "00700", "腾讯控股", 2, {930, 1200, 1300}, false},
        {"no sessions", "00700", "腾讯控股", 2, {}, false},
        {"no code", "", "腾讯控股", 2, {930, 1600}, false},
        {"no name", "00700", "", 2, {930, 1600}, false},
        {"no type", "00700", "腾讯控股", 0, {930, 1600}, false},
    };
    for (const StaticCase& c : cases) {
        VornQtUIComponentInstrumentStaticData data;
        data.instrumentCode = c.code;
        data.instrumentName = c.name_;
        data.instrumentType = c.type;
        data.tradeTimeList = c.sessions;
        EXPECT_EQ(data.IsValid(), c.valid) << c.name;
    }
    VornQtUIComponentInstrumentDynamicData snapshot;
    EXPECT_FALSE(snapshot.IsValid());
    // The price has to be above zero: 0.001 is enough, while a new snapshot and a price of -1 are
    // invalid.
    snapshot.latestPrice = 0.001;
    EXPECT_TRUE(snapshot.IsValid());
    snapshot.latestPrice = -1;
    EXPECT_FALSE(snapshot.IsValid());
}
