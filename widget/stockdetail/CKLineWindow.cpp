/*
 * Lays a short button bar over the chart and keeps the button's text in step with the ex-rights
 * mode. A click builds a fresh menu from the shared name table; the choice comes back as a text,
 * and only one that differs from the button's goes out on the signal hub. Separately, the chart
 * reports a mark by position and date, or -1 to take the popup away, and the date is looked up in
 * the data center's event days before a popup is made.
 */
#include "CKLineWindow.h"

#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CRightsDataCenter.h"
#include "CRightsMenu.h"
#include "CRightsPopupWnd.h"
#include "CRightsStrategy.h"
#include "CStyleConfig.h"
#include "KestConfig.h"
#include "VornQtUIComponentKLineTrend.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QStackedLayout>

namespace {

constexpr Qt::WindowFlags kFlags = Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;
constexpr QSize kMarkSize(14, 14);

} // namespace

const std::map<int, QString>& CKLineWindow::RightsModeNames()
{
    // Built on first use and shared by the button, the menu and ResetRights, so the texts compared
    // in OnRightsChosen come from one place. The map's key order is also the order of the menu
    // entries.
    static const std::map<int, QString> names = {
        {RIGHTS_MODE_NONE, QStringLiteral("不复权")},
        {RIGHTS_MODE_FORWARD, QStringLiteral("前复权")},
        {RIGHTS_MODE_BACKWARD, QStringLiteral("后复权")},
    };
    return names;
}

CKLineWindow::CKLineWindow(QWidget* parent)
    : QWidget(parent, kFlags)
{
    // Made without a parent, like the bar; adding them to the stack below hands both to this
    // window, which then owns them.
    m_chart = new VornQtUIComponentKLineTrend(VornQtGDIColor(13, 14, 20, 255), false, false, nullptr);
    m_chart->setWindowFlags(kFlags);
    // A few years of yearly bars spread over the chart instead of keeping to its left.
    m_chart->appearance.kLineArea.fitShortSeries = true;

    m_bar = new QWidget(nullptr, kFlags);
    m_bar->setObjectName(QStringLiteral("rightsBar"));
    // The fixed height keeps the bar a strip at the top. Stacked at full size it would lie over
    // the whole chart and take its mouse events.
    m_bar->setFixedHeight(30);
    // The chart under the bar shows through it.
    m_bar->setAttribute(Qt::WA_TranslucentBackground);
    m_rightsButton = new QPushButton(RightsModeNames().at(RIGHTS_MODE_NONE), m_bar);
    m_rightsButton->setObjectName(QStringLiteral("rightsBtn"));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 5, 10, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addStretch();
    row->addWidget(m_rightsButton);

    m_stack = new QStackedLayout(this);
    // StackAll shows both widgets at once and the current one is raised, so the bar has to be
    // current for its button to be seen and clicked.
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->addWidget(m_chart);
    m_stack->addWidget(m_bar);
    m_stack->setCurrentWidget(m_bar);

    connect(m_rightsButton, &QPushButton::clicked, this, &CKLineWindow::ShowRightsMenu);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CKLineWindow::ApplyColorMode);
    // The signal only tells of later changes, so the colour mode in force now is applied by hand.
    ApplyColorMode();
    const CStyleConfig* style = CStyleConfig::GetInstance();
    m_chart->SetDividendImage(style->IconRightsNormal(), kMarkSize, style->IconRightsHover(), kMarkSize);
    connect(m_chart, &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_ShowRightsEvent, this,
            &CKLineWindow::sltShowRightsEvent);
}

CKLineWindow::~CKLineWindow()
{
    // The QPointer is null if the popup is already gone, so nothing is deleted twice.
    if (m_popup)
        m_popup->deleteLater();
}

void CKLineWindow::ApplyColorMode()
{
    m_chart->SetIsChineseSpecial(KestConfig::getInstance()->getColorMode() == QLatin1String("red_up"));
}

void CKLineWindow::ResetRights()
{
    // Mode and text change together: OnRightsChosen takes an equal text as no change, so a stale
    // button text would swallow the next choice.
    CRightsStrategy::SetRightsMode(RIGHTS_MODE_NONE);
    m_rightsButton->setText(RightsModeNames().at(RIGHTS_MODE_NONE));
}

CRightsMenu* CKLineWindow::CreateRightsMenu()
{
    auto* menu = new CRightsMenu();
    menu->setWindowFlags(menu->windowFlags() | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QIcon selected(CStyleConfig::GetInstance()->IconRightMenuSel());
    const int current = CRightsStrategy::GetRightsMode();
    for (const auto& [mode, text] : RightsModeNames()) {
        QAction* action = menu->addAction(selected, text);
        action->setShortcut(QKeySequence());
        // Each entry carries the icon, but only the current mode's shows it.
        action->setIconVisibleInMenu(mode == current);
        connect(action, &QAction::triggered, menu,
                [menu, mode = mode, text = text] { menu->OnActionTriggered(mode, text); });
    }
    connect(menu, &CRightsMenu::SigAction, this, &CKLineWindow::OnRightsChosen);
    // Right edges together, the menu's top at the button's bottom.
    QPoint at = m_rightsButton->mapToGlobal(QPoint(0, 0));
    // With a button 80 wide and a menu 120 wide, x moves by -40, so the menu sticks out to the
    // left.
    at += QPoint(m_rightsButton->width() - menu->sizeHint().width(), m_rightsButton->height());
    menu->move(at);
    return menu;
}

void CKLineWindow::ShowRightsMenu()
{
    CRightsMenu* menu = CreateRightsMenu();
    menu->exec(menu->pos());
    menu->close();
}

void CKLineWindow::OnRightsChosen(const QString& text)
{
    if (m_rightsButton->text() == text)
        return;
    m_rightsButton->setText(text);
    emit CGlobalSignal::GetInstance()->Signal_ChangeRights();
}

void CKLineWindow::sltShowRightsEvent(const QPoint& pos, long long date)
{
    if (m_popup) {
        m_popup->deleteLater();
        // deleteLater clears the QPointer only once the event loop deletes the popup; until then
        // GetRightsPopup would return the old one.
        m_popup = nullptr;
    }
    if (date == -1)
        return;
    // A bar that stands for an event on a day without trading shows that day's events.
    const std::map<long long, long long>& eventDays = CRightsDataCenter::GetInstance()->GetEventDays();
    const auto found = eventDays.find(date);
    if (found != eventDays.end())
        date = found->second;
    m_popup = new CRightsPopupWnd(date, this);
    const QSize hint = m_popup->sizeHint();
    // The popup sits above and to the left of the mark. For a hint of 200 by 100 and a mark at
    // (300, 250) its corner is (105, 145), so it ends 5 pixels right of the mark and 5 above it.
    const QPoint at = m_chart->mapToGlobal(pos) + QPoint(5 - hint.width(), -hint.height() - 5);
    m_popup->move(at);
    m_popup->show();
}
