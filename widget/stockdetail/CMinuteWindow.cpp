/*
 * Lays a thin, transparent bar with two buttons and a caption over a minute chart. The buttons
 * drive the chart's count of history days directly, so this window keeps no count of its own; it
 * only passes the colour mode on to the chart.
 */
#include "CMinuteWindow.h"

#include "CGlobalVar.h"
#include "KestConfig.h"
#include "VornQtUIComponentMinuteTrend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

namespace {

constexpr Qt::WindowFlags kFlags = Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;

} // namespace

CMinuteWindow::CMinuteWindow(QWidget* parent)
    : QWidget(parent, kFlags)
{
    m_chart = new VornQtUIComponentMinuteTrend(4, VornQtGDIColor(13, 14, 20, 255), false, false, nullptr);
    m_chart->setWindowFlags(kFlags);

    // Created without a parent, like the chart; the stacked layout takes both over when they are
    // added.
    m_bar = new QWidget(nullptr, kFlags);
    m_bar->setObjectName(QStringLiteral("minuteBar"));
    // The fixed height keeps the raised bar off the rest of the chart, which still gets the mouse
    // there.
    m_bar->setFixedHeight(30);
    // The chart under the bar shows through it.
    m_bar->setAttribute(Qt::WA_TranslucentBackground);

    m_add = new QPushButton(m_bar);
    m_add->setObjectName(QStringLiteral("add"));
    m_sub = new QPushButton(m_bar);
    m_sub->setObjectName(QStringLiteral("sub"));
    m_caption = new QLabel(QStringLiteral("多日分时"), m_bar);
    m_caption->setObjectName(QStringLiteral("txt"));

    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_add, 0, Qt::AlignRight);
    row->addSpacing(5);
    row->addWidget(m_caption, 0, Qt::AlignRight);
    row->addSpacing(5);
    row->addWidget(m_sub, 0, Qt::AlignRight);
    row->addSpacing(50);

    m_stack = new QStackedLayout(this);
    // The default mode would show only the current widget and hide the chart behind the bar.
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->addWidget(m_chart);
    m_stack->addWidget(m_bar);
    // With all widgets visible, the current one is raised to the top, so the buttons can be
    // clicked.
    m_stack->setCurrentWidget(m_bar);

    connect(m_add, &QPushButton::clicked, m_chart, &VornQtUIComponentMinuteTrend::IncreaseMultiDayHistoryDayCount);
    connect(m_sub, &QPushButton::clicked, m_chart, &VornQtUIComponentMinuteTrend::DecreaseMultiDayHistoryDayCount);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CMinuteWindow::ApplyColorMode);
    // The signal tells only of later changes, so the present mode is applied once here.
    ApplyColorMode();
}

CMinuteWindow::~CMinuteWindow() = default;

void CMinuteWindow::ApplyColorMode()
{
    m_chart->SetIsChineseSpecial(KestConfig::getInstance()->getColorMode() == QLatin1String("red_up"));
}
