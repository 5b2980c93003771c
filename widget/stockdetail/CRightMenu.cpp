/*
 * Fills a chart's context menu according to its kind and turns each choice into a signal or, for
 * the multi-period entry, into calls on the global signal hub. BuildItems reads the shown
 * instrument, the current step and the stored mouse mode at the moment of the call and appends
 * without clearing, so a second call would double the entries. The mouse mode is process-wide and
 * outlives the menu that set it.
 */
#include "CRightMenu.h"

#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CMinKLineRightMenu.h"
#include "CStepManager.h"
#include "CStyleConfig.h"

#include <QIcon>

namespace {

int s_mouseMode = 1;

} // namespace

CRightMenu::CRightMenu(int kind, QWidget* parent)
    : QMenu(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("chartRightMenu"));
}

int CRightMenu::MouseMode()
{
    return s_mouseMode;
}

void CRightMenu::SetMouseMode(int mode)
{
    s_mouseMode = mode;
}

QAction* CRightMenu::AddEntry(const QString& text)
{
    QAction* action = addAction(text);
    action->setShortcut(QKeySequence());
    return action;
}

void CRightMenu::AddModeEntry(const QString& text, int mode)
{
    QAction* action = AddEntry(text);
    action->setIcon(QIcon(CStyleConfig::GetInstance()->IconRightMenuSel()));
    // Both mode entries carry the same icon; only the one matching the stored mode displays it.
    action->setIconVisibleInMenu(s_mouseMode == mode);
    connect(action, &QAction::triggered, this, [this, mode] {
        if (mode == 1)
            emit SigRightZoomIn();
        else
            emit SigRightMoveKLine();
        // Stored after the signal, so a directly connected slot still reads the earlier mode from
        // MouseMode().
        s_mouseMode = mode;
    });
}

void CRightMenu::BuildItems()
{
    // Any other kind leaves the menu empty.
    if (m_kind != Kind_Minute && m_kind != Kind_KLine)
        return;
    const instrument_key& shown = CGlobalVar::GetInstance()->GetInstrument();
    const bool watched = CInstrumentListCenter::GetInstance()->HasOptional(shown.exchange, shown.code);
    connect(AddEntry(watched ? QStringLiteral("删除自选") : QStringLiteral("添加自选")), &QAction::triggered, this,
            &CRightMenu::SigRightOptional);
    addSeparator();
    if (m_kind == Kind_KLine) {
        AddModeEntry(QStringLiteral("区域放大"), 1);
        AddModeEntry(QStringLiteral("曲线平移"), 2);
        addSeparator();
    }
    connect(AddEntry(QStringLiteral("多周期同列")), &QAction::triggered, this, [] {
        CGlobalSignal* hub = CGlobalSignal::GetInstance();
        hub->SetMultiContentType(MultiContent_Periods);
        hub->SwitchMultiColumn(MultiContent_Periods);
    });
    addSeparator();
    if (m_kind == Kind_KLine) {
        QAction* history = AddEntry(QStringLiteral("历史分时(日K)"));
        connect(history, &QAction::triggered, this, &CRightMenu::SigHistoryMin);
        // On a page of type 1 the entry is enabled only at period 6; on other pages it stays
        // enabled.
        const PageConf& step = CStepManager::GetInstance()->GetCurStep();
        if (step.pageType == 1)
            history->setEnabled(step.period == 6);
        addSeparator();
    }
    if (!CMinKLineRightMenu::IsAlertExcludedIndex(shown.exchange, shown.code))
        connect(AddEntry(QStringLiteral("预警设置")), &QAction::triggered, this, &CRightMenu::SigSetWarning);
}
