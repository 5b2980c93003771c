/*
 * Runs the stock page's head bar: period tabs, the column-count tabs of multi-chart mode and the
 * buttons for the side areas. A period choice becomes a step in the step manager, while a column
 * count or the multi-period button goes out through the global signal hub. Side areas are changed
 * by request to the layout dispatch center, whose state signal comes back to set the buttons'
 * flags. EnterMultiChartMode and LeaveMultiChartMode are a pair that swaps the visible controls.
 */
#include "CStockDetailHeadToolBar.h"

#include "CChartSelectEvent.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CLayoutDispatchCenter.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CStepManager.h"
#include "ChartTabBars.h"
#include "WidgetStyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {

// Dynamic property holding each side button's state; a style sheet can select on it, hence the
// repolish in SetHidden.
const char kIsHide[] = "ishide";

// The periods the mainland exchanges do not serve.
constexpr int kThirtyMinutes = 4;
constexpr int kYear = 9;

void SetArea(EWidgetType area, EVisibleState state)
{
    CLayoutDispatchCenter::GetInstance()->SetWidgetState(area, state);
}

} // namespace

CStockDetailHeadToolBar::CStockDetailHeadToolBar(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
    , m_periodTab(new CStockDetailHeatTab(this))
    , m_countTab(new CMultiColumnTabBar(this))
    , m_cycleColumn(new QPushButton(QStringLiteral("多周期同列"), this))
    , m_layout(new QHBoxLayout(this))
    , m_hideLeft(new QPushButton(this))
    , m_hideRight(new QPushButton(this))
{
    // Without this a QWidget subclass does not paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    m_cycleColumn->setObjectName(QStringLiteral("cycle_column"));
    m_hideLeft->setObjectName(QStringLiteral("hide_left"));
    m_hideRight->setObjectName(QStringLiteral("hide_right"));
    m_hideLeft->setProperty(kIsHide, false);
    m_hideRight->setProperty(kIsHide, false);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_layout->addSpacing(6);
    m_layout->addWidget(m_hideLeft);
    m_layout->addSpacing(12);
    m_layout->addWidget(m_periodTab);
    m_layout->addSpacing(40);
    m_layout->addWidget(m_countTab);
    m_layout->addStretch();
    m_layout->addSpacing(6);
    m_layout->addWidget(m_cycleColumn);
    m_layout->addSpacing(6);
    m_layout->addWidget(m_hideRight);
    m_layout->addSpacing(6);
    // Belongs to multi-chart mode; the explicit hide keeps it from coming up with the toolbar.
    m_countTab->hide();

    connect(m_hideLeft, &QPushButton::clicked, this, &CStockDetailHeadToolBar::OnBtnHideLeftClicked);
    connect(m_hideRight, &QPushButton::clicked, this, &CStockDetailHeadToolBar::OnBtnHideRightClicked);
    connect(m_periodTab, &CBaseTabBar::SwitchTab, this, &CStockDetailHeadToolBar::SwitchCycle);
    // The tab id is used directly as the EMultiColumnType value, so the ids of the count tabs must
    // keep matching that enum.
    connect(m_countTab, &CBaseTabBar::SwitchTab, this, [](int id) {
        CGlobalSignal* hub = CGlobalSignal::GetInstance();
        emit hub->Signal_SwitchMultiColumn(hub->GetMultiContentType(), ColumnPeriod_Build,
                                           static_cast<EMultiColumnType>(id));
    });
    // SwitchCycle and the count tabs later read the content type back from the hub, so it is
    // stored there along with the switch.
    connect(m_cycleColumn, &QPushButton::clicked, this, [] {
        CGlobalSignal* hub = CGlobalSignal::GetInstance();
        hub->SetMultiContentType(MultiContent_Periods);
        hub->SwitchMultiColumn(MultiContent_Periods);
    });
    connect(CLayoutDispatchCenter::GetInstance(), &CLayoutDispatchCenter::Signal_Widget_State_Change, this,
            &CStockDetailHeadToolBar::Visivle_State_Change);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this,
            &CStockDetailHeadToolBar::ChangeInstrument);
}

void CStockDetailHeadToolBar::SwitchCycle(int index)
{
    // A copy of the current step: what is not set below carries over into the new one.
    PageConf step = CStepManager::GetInstance()->GetCurStep();
    step.period = index;
    step.contentType = CGlobalSignal::GetInstance()->GetMultiContentType();
    step.columnPeriodType = ColumnPeriod_Change;
    step.columnType = m_countTab->GetMultiColumn();
    step.extra = 5;
    CStepManager::GetInstance()->GoStep(step);

    // A period outside the table leaves the select method as it was.
    if (ChartPeriodTabs().contains(index))
        CChartSelectEvent().SetSelectMethod(ChartPeriodTabs().value(index));
}

void CStockDetailHeadToolBar::OnBtnHideLeftClicked()
{
    QString module;
    if (!IsHide(m_hideLeft)) {
        SetArea(EWidgetType_StockNaviLeft, EVisibleState_Show);
        module = QStringLiteral("列表展开");
    } else {
        SetArea(EWidgetType_StockNaviLeft, EVisibleState_Hide);
        module = QStringLiteral("列表隐藏");
    }
    CSerializeDataToJson properties;
    properties.AddData("click_module", module);
    CSensorsDataManager::GetInstance()->AddEvent("Linformationlist", properties);
}

void CStockDetailHeadToolBar::OnBtnHideRightClicked()
{
    SetArea(EWidgetType_HandicapRight, IsHide(m_hideRight) ? EVisibleState_Hide : EVisibleState_Show);
}

// Follows the area, not the click: whoever changes the state, the matching button's flag is set
// from the reported value. Other areas are ignored.
void CStockDetailHeadToolBar::Visivle_State_Change(int area, int state)
{
    if (area == EWidgetType_HandicapRight)
        SetHidden(m_hideRight, state != 0);
    else if (area == EWidgetType_StockNaviLeft)
        SetHidden(m_hideLeft, state != 0);
}

void CStockDetailHeadToolBar::ChangeInstrument(instrument_key key)
{
    // Upper-cased first, so that "sh" and "SH" are treated alike. Any other exchange gets both
    // tabs back.
    const QString exchange = key.exchange.toUpper();
    const bool mainland = exchange == QLatin1String("SH") || exchange == QLatin1String("SZ");
    m_periodTab->SetTabVisible(kThirtyMinutes, !mainland);
    m_periodTab->SetTabVisible(kYear, !mainland);
}

void CStockDetailHeadToolBar::EnterMultiChartMode()
{
    m_periodTab->ShowTitle();
    m_countTab->show();
    m_cycleColumn->hide();
    m_hideRight->hide();
    // With m_hideRight hidden above, this bar offers no button for the handicap panel while the
    // mode lasts.
    SetArea(EWidgetType_HandicapRight, EVisibleState_Hide);
    SetArea(EWidgetType_NewsBoard, EVisibleState_Hide);
}

void CStockDetailHeadToolBar::LeaveMultiChartMode()
{
    m_periodTab->HideTitle();
    m_countTab->hide();
    m_cycleColumn->show();
    if (IsHide(m_hideRight))
        SetArea(EWidgetType_HandicapRight, EVisibleState_Show);
    m_hideRight->show();
    SetArea(EWidgetType_NewsBoard, EVisibleState_Show);
    // SwitchCycle copies this bar's value into each step, so the column choice is reset on the way
    // out.
    m_countTab->SetMultiColumn(MultiColumn_None);
}

void CStockDetailHeadToolBar::SelectPeriodTab(int index)
{
    m_periodTab->Select(index);
}

void CStockDetailHeadToolBar::SetHidden(QPushButton* button, bool isHide)
{
    button->setProperty(kIsHide, isHide);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the style has
    // to be applied anew.
    KestPluginStyle::Repolish(button);
}

bool CStockDetailHeadToolBar::IsHide(const QPushButton* button)
{
    return button->property(kIsHide).toBool();
}
