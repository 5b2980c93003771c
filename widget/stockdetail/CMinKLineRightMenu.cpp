/*
 * Each Popup builds a fresh menu on the stack, wires its signals to the handlers here or to the
 * optional handler, and blocks in exec until the menu closes. The entries act on the chart given
 * at construction, which as parent also ends this object's life, or on the globally selected
 * instrument.
 */
#include "CMinKLineRightMenu.h"

#include "CAddWarningDlg.h"
#include "CGlobalVar.h"
#include "CHisMinMainWnd.h"
#include "CHkCode.h"
#include "COptionalHandler.h"
#include "CRightMenu.h"
#include "VornQtUIComponentKLineTrend.h"

CMinKLineRightMenu::CMinKLineRightMenu(VornQtUIComponentKLineTrend* chart)
    : QObject(chart)
    , m_chart(chart)
    , m_optional(new COptionalHandler(this))
{
}

bool CMinKLineRightMenu::IsAlertExcludedIndex(const QString& exchange, const QString& code)
{
    // The exchange counts for the first code only: "000001" with "SH" matches, with "SZ" it does
    // not. The two 399 codes match on any exchange.
    return QString(code + QLatin1Char('.') + exchange).compare(QLatin1String("000001.SH"), Qt::CaseInsensitive) == 0
        || code == QLatin1String("399001") || code == QLatin1String("399006");
}

instrument_key CMinKLineRightMenu::AlertKey(const instrument_key& shown)
{
    instrument_key key = shown;
    // Only the code of this copy is rewritten; the caller's key keeps the form it is shown in.
    key.code = CHkCode::ToListCode(key.exchange, key.code);
    return key;
}

void CMinKLineRightMenu::Popup(int kind, const QPoint& globalPos)
{
    // Stored before the menu runs, since the toggle may be carried out while exec is still
    // blocking.
    m_optional->m_toastPos = globalPos;
    CRightMenu menu(kind);
    menu.setWindowFlags(menu.windowFlags() | Qt::NoDropShadowWindowHint);
    menu.BuildItems();
    connect(&menu, &CRightMenu::SigRightOptional, m_optional, &COptionalHandler::SltOptional);
    connect(&menu, &CRightMenu::SigRightZoomIn, this, [this] { m_chart->SetMouseOperationMode(KLineMouseOperationZoom); });
    connect(&menu, &CRightMenu::SigRightMoveKLine, this,
            [this] { m_chart->SetMouseOperationMode(KLineMouseOperationMove); });
    connect(&menu, &CRightMenu::SigSetWarning, this, &CMinKLineRightMenu::OpenAlertDialog);
    connect(&menu, &CRightMenu::SigHistoryMin, this, &CMinKLineRightMenu::OpenHistoryMinute);
    menu.exec(globalPos);
}

void CMinKLineRightMenu::OpenHistoryMinute()
{
    const VornQtUIComponentKLineDataItemInfo bar = m_chart->GetCrossLineKLineDataItemInfo();
    // The history service knows a day by its trading day; a bar's time is whatever moment
    // the back end stamps it with.
    if (!bar.valid || bar.tradingDay <= 0)
        return;
    CHisMinMainWnd::ShowDay(quint64(bar.tradingDay), m_chart->window());
}

void CMinKLineRightMenu::OpenAlertDialog()
{
    CAddWarningDlg dialog(nullptr);
    dialog.SetInstrument(AlertKey(CGlobalVar::GetInstance()->GetInstrument()));
    dialog.exec();
}
