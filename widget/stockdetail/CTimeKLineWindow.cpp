/*
 * Shows one chart at a time in a slot between the period tool bar and the indicator tabs: K-line,
 * minute, pre/post-market or the multi-chart grid. The step manager's current step decides which;
 * OnStepChange handles a new step, while an instrument change or the end of a pre/post session
 * leads back through ShowCurrentStepChart. The K-line, minute and multi charts live as long as the
 * window and are swapped in and out, whereas the pre/post chart is created on demand and closed
 * when another takes its place. The wheel moves through the instrument list.
 */
#include "CTimeKLineWindow.h"

#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CKLineWindow.h"
#include "CRightsPopupWnd.h"
#include "CKlineIndicateTabBar.h"
#include "CKlineRequest.h"
#include "CMinKLineRightMenu.h"
#include "CMinRequest.h"
#include "CMinuteWindow.h"
#include "CMultiMinKLineWidget.h"
#include "CPrePostMinWidget.h"
#include "CRightMenu.h"
#include "CStockDetailHeadToolBar.h"
#include "ChartTabBars.h"
#include "KestConfig.h"

#include <QAbstractButton>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kSingleChartPage = 1;
constexpr int kMultiChartPage = 3;
// Period 0 means the minute chart and other periods a K-line. The day period alone shows the
// K-line's button bar, lets Enter open the history minute chart, and keeps the rights setting
// across a step change.
constexpr int kDayPeriod = 6;

// Counts from the first call and does not follow changes of the system clock; only differences
// between two readings are of use.
qint64 MonotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

const PageConf& CurrentStep()
{
    return CStepManager::GetInstance()->GetCurStep();
}

} // namespace

// The menu is built from m_kline's chart, and members are initialised in the order of their
// declaration, so m_kline must be declared before m_menu.
CTimeKLineWindow::CTimeKLineWindow(QWidget* parent)
    : QWidget(parent)
    , m_box(new QVBoxLayout)
    , m_kline(new CKLineWindow)
    , m_minute(new CMinuteWindow)
    , m_toolBar(new CStockDetailHeadToolBar)
    , m_indicators(new CKlineIndicateTabBar)
    , m_minRequest(new CMinRequest)
    , m_klineRequest(new CKlineRequest)
    , m_multi(new CMultiMinKLineWidget)
    , m_menu(new CMinKLineRightMenu(m_kline->GetKLineChart()))
    , m_clock(&MonotonicMs)
{
    setObjectName(QStringLiteral("TimeKLineWindow"));
    // Puts the slots into the box first; the charts and bars are placed into the slots afterwards.
    reLayout();
    connect(CStepManager::GetInstance(), &CStepManager::Signal_StepChange, this, &CTimeKLineWindow::OnStepChange);
    AddCustomWidget(TimeKLineLayout_Chart, m_minute);
    AddCustomWidget(TimeKLineLayout_ToolBar, m_toolBar);
    AddCustomWidget(TimeKLineLayout_Indicators, m_indicators);
    HideWidget(TimeKLineLayout_Indicators);
    // Widgets without parent until placed; the ones not in the slot stay hidden.
    m_kline->hide();
    m_multi->hide();
    m_minRequest->SetChart(m_minute->GetMinuteChart());
    m_klineRequest->SetChart(m_kline->GetKLineChart(), m_indicators, m_toolBar);
    // The filter gives these two charts the right-click menu, and the minute chart its focus when
    // it appears.
    m_kline->installEventFilter(this);
    m_minute->installEventFilter(this);

    connect(m_multi, &VornQtMultiMinKLineComponent::Signal_VornQtMultiMinKLineComponent_ItemSelected, this,
            [this](const VornQtMultiMinKLineComponentItemInfo& info, int, int) {
                OnMultiItemSelected(info.itemType, info.period);
            });
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeMinuteType, this,
            &CTimeKLineWindow::SltChangeMinuteType);
    // Another instrument ends a pre/post-market view, since showing the step's chart closes it. On
    // the multi-chart page the slot stays as it is and only the rights are reset.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this, [this](const instrument_key&) {
        ShowCurrentStepChart();
        m_kline->ResetRights();
    });
}

CTimeKLineWindow::~CTimeKLineWindow()
{
    ClosePrePost();
    // The charts not in the slot have no parent; the one in the slot goes with its area.
    for (QWidget* chart : {static_cast<QWidget*>(m_kline), static_cast<QWidget*>(m_minute),
                           static_cast<QWidget*>(m_multi)}) {
        // A chart with a parent is deleted by Qt together with that parent; one without would
        // leak.
        if (!chart->parent())
            delete chart;
    }
    delete m_minRequest;
    delete m_klineRequest;
}

void CTimeKLineWindow::SetClock(std::function<qint64()> clock)
{
    // An empty function falls back to the default clock, because calling it in wheelEvent would
    // throw. A replacement has to count in milliseconds too.
    m_clock = clock ? std::move(clock) : std::function<qint64()>(&MonotonicMs);
}

void CTimeKLineWindow::reLayout()
{
    if (QWidget* bar = getWidget(TimeKLineLayout_ToolBar)) {
        bar->setObjectName(QStringLiteral("timeKLineCycle"));
        bar->setFixedHeight(30);
        m_box->addWidget(bar);
    }
    if (QWidget* chart = getWidget(TimeKLineLayout_Chart)) {
        chart->setObjectName(QStringLiteral("commonWgt"));
        getLayout(TimeKLineLayout_Chart)->setContentsMargins(2, 2, 2, 2);
        // The only stretch in the box, so the chart takes all the height the bars leave: in a
        // window 600 px high that is 510 px with the indicator tabs and 570 px while they are
        // hidden.
        m_box->addWidget(chart, 1);
    }
    if (QWidget* indicators = getWidget(TimeKLineLayout_Indicators)) {
        indicators->setObjectName(QStringLiteral("commonWgt"));
        indicators->setFixedHeight(60);
        QHBoxLayout* layout = getLayout(TimeKLineLayout_Indicators);
        layout->setAlignment(Qt::AlignCenter);
        layout->setContentsMargins(0, 5, 0, 10);
        m_box->addWidget(indicators);
    }
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    setLayout(m_box);
}

// The K-line chart is the only one put in with showIndicators true; the indicator tabs are hidden
// for the others.
void CTimeKLineWindow::PutIntoSlot(QWidget* chart, bool showIndicators)
{
    AddCustomWidget(TimeKLineLayout_Chart, chart);
    if (showIndicators)
        ShowWidget(TimeKLineLayout_Indicators);
    else
        HideWidget(TimeKLineLayout_Indicators);
}

void CTimeKLineWindow::ShowChart(int kind)
{
    switch (kind) {
    case Chart_KLine: {
        const PageConf& step = CurrentStep();
        // Reads the step manager's current step, so that must already be the new one when
        // OnStepChange comes here.
        m_kline->GetButtonBar()->setVisible(step.pageType == kSingleChartPage && step.period == kDayPeriod);
        PutIntoSlot(m_kline, true);
        break;
    }
    case Chart_Minute:
        PutIntoSlot(m_minute, false);
        break;
    case Chart_PrePost:
        // The pre/post-market chart stays; it is what the slot now shows.
        if (m_prePost)
            PutIntoSlot(m_prePost, false);
        // Returns instead of breaking, as the common ending below would close the very chart just
        // placed.
        return;
    case Chart_Multi:
        PutIntoSlot(m_multi, false);
        break;
    default:
        break;
    }
    // Runs after the new chart is in the slot, so the pre/post chart is closed only once it has
    // been replaced.
    ClosePrePost();
}

// Also the answer to the pre/post chart's SigClose: the step's own chart returns to the slot and
// the pre/post chart is then closed. Outside the single-chart page it changes nothing.
void CTimeKLineWindow::ShowCurrentStepChart()
{
    const PageConf& step = CurrentStep();
    if (step.pageType != kSingleChartPage)
        return;
    if (step.period != 0) {
        ShowChart(Chart_KLine);
    } else {
        PutIntoSlot(m_minute, false);
        ClosePrePost();
    }
}

void CTimeKLineWindow::ClosePrePost()
{
    if (!m_prePost)
        return;
    CPrePostMinWidget* chart = m_prePost;
    // Cleared before the chart is released and closed: should SigClose arrive meanwhile, the
    // nested call finds null and returns at once instead of closing the chart twice.
    m_prePost = nullptr;
    chart->Release();
    chart->close();
}

// Handles the multi-chart and the single-chart page and ignores other page types. Both paths bring
// the tool bar into the matching mode, put the chart into the slot and close a pre/post chart that
// is still open.
void CTimeKLineWindow::OnStepChange(const PageConf& conf)
{
    if (conf.pageType == kMultiChartPage) {
        CMultiColumnTabBar* counts = m_toolBar->CountTabs();
        counts->SetMultiColumn(conf.columnType);
        // Without a column count only the count tabs are updated; the chart in the slot and the
        // tool bar's mode stay.
        if (conf.columnType == MultiColumn_None)
            return;
        m_multi->ApplyColorMode();
        m_toolBar->EnterMultiChartMode();
        PutIntoSlot(m_multi, false);
        ClosePrePost();
        counts->Select(conf.columnType);
        m_toolBar->SelectPeriodTab(conf.period);
        m_multi->ApplyPageConf(conf);
        return;
    }
    if (conf.pageType != kSingleChartPage)
        return;
    // Leaves the multi-chart page before the single chart is set up; this also runs when the
    // previous step was a single chart.
    m_multi->Release(false);
    m_toolBar->LeaveMultiChartMode();
    // Marked first: the K-line feeder marks the period it draws where the market lacks the
    // step's.
    m_toolBar->SelectPeriodTab(conf.period);
    if (conf.period != 0) {
        ShowChart(Chart_KLine);
        // The chart is already in the slot when its feeder receives the step.
        m_klineRequest->OnStepChange(conf);
        if (conf.period != kDayPeriod)
            m_kline->ResetRights();
    } else {
        m_minRequest->OnStepChange(conf);
        PutIntoSlot(m_minute, false);
        ClosePrePost();
    }
}

void CTimeKLineWindow::SltChangeMinuteType(const VornQtBridgeMinuteType& type, const instrument_key& key)
{
    if (CurrentStep().pageType != kSingleChartPage)
        return;
    if (type == VornQtBridgeMinuteType_Intraday) {
        // With the minute chart already in the slot there is nothing to switch. Otherwise the step
        // decides, so a K-line step gets its K-line back rather than the minute chart.
        if (GetCustomWidget(TimeKLineLayout_Chart) != m_minute)
            ShowCurrentStepChart();
        return;
    }
    if (type != VornQtBridgeMinuteType_PreMarket && type != VornQtBridgeMinuteType_PostMarket)
        return;
    if (m_prePost && GetCustomWidget(TimeKLineLayout_Chart) == m_prePost)
        return;
    // A pre/post chart that is no longer in the slot is closed first, so that at most one exists.
    ClosePrePost();
    m_prePost = new CPrePostMinWidget;
    PutIntoSlot(m_prePost, false);
    m_prePost->ChangeMinuteType(type, key);
    connect(m_prePost, &CPrePostMinWidget::SigClose, this, &CTimeKLineWindow::ShowCurrentStepChart);
}

void CTimeKLineWindow::OnMultiItemSelected(int itemType, int period)
{
    // The minute item maps to tab 0, the same number a single-chart step uses for the minute
    // chart; K-line items are looked up by their period type.
    const int index = itemType == VornQtMultiMinKLineComponentItemType_Minute
        ? 0
        : CMultiMinKLineWidget::IndexOfPeriodType(period);
    m_toolBar->SelectPeriodTab(index);
}

bool CTimeKLineWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        m_menu->Popup(watched == m_minute ? CRightMenu::Kind_Minute : CRightMenu::Kind_KLine, QCursor::pos());
        // The press ends here, so the chart does not also react to it.
        return true;
    }
    if (watched == m_minute && event->type() == QEvent::Show) {
        // The chart's rectangle and the cursor are both brought into this window's coordinates
        // before they are compared. The minute chart takes the keyboard focus only if it appears
        // under the cursor.
        const QRect area(m_minute->mapTo(this, QPoint(0, 0)), m_minute->size());
        if (area.contains(mapFromGlobal(QCursor::pos()))) {
            m_minute->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CTimeKLineWindow::keyPressEvent(QKeyEvent* event)
{
    const PageConf& step = CurrentStep();
    // Key_Return is the main key and Key_Enter the one on the keypad. The event goes on to the
    // base class in either case.
    if ((event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) && step.pageType == kSingleChartPage
        && step.period == kDayPeriod)
        m_menu->OpenHistoryMinute();
    QWidget::keyPressEvent(event);
}

void CTimeKLineWindow::wheelEvent(QWheelEvent* event)
{
    // Without a current market the wheel does nothing, and accepting the event keeps it from the
    // parent.
    if (CStepManager::GetInstance()->GetCurMarket() == EMarkeType_None) {
        event->accept();
        return;
    }
    const qint64 now = m_clock();
    // Steps only after a pause, so one spin does not race through the list. If the gap were 200
    // ms, events at 0, 100 and 400 ms would step once, at 400, because 300 > 200. The very first
    // event has nothing to compare with and only sets the time.
    if (m_lastWheel && now - *m_lastWheel > kWheelGapMs) {
        if (event->angleDelta().y() > 0)
            CInstrumentListCenter::GetInstance()->RollUp();
        else
            CInstrumentListCenter::GetInstance()->RollDown();
    }
    // Recorded for events that did not step as well, so a steady spin keeps pushing the next step
    // back until the wheel rests.
    m_lastWheel = now;
    QWidget::wheelEvent(event);
}
