#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QObject>
#include <QPoint>

class COptionalHandler;
class VornQtUIComponentKLineTrend;

// Runs the context menu of the stock page's charts and carries out its entries: the
// watch-list toggle, the K-line chart's mouse mode, the multi-period view, the history-minute
// window and the price alert.
class KESTWIDGET_EXPORT CMinKLineRightMenu : public QObject
{
    Q_OBJECT

public:
    // The chart whose mouse mode the menu sets; it is also the parent.
    explicit CMinKLineRightMenu(VornQtUIComponentKLineTrend* chart);

    // Builds and runs the menu of the kind (CRightMenu::Kind) at the global position.
    void Popup(int kind, const QPoint& globalPos);
    // Opens the history-minute window of the day bar under the K-line chart's cross line;
    // nothing when the cross line lies outside the bars.
    void OpenHistoryMinute();
    void OpenAlertDialog();

    // Instruments that take no price alert: the Shanghai Composite and two Shenzhen indices.
    static bool IsAlertExcludedIndex(const QString& exchange, const QString& code);
    // The instrument the alert dialog is given: Hong Kong codes in their list form.
    static instrument_key AlertKey(const instrument_key& shown);

private:
    VornQtUIComponentKLineTrend* m_chart;
    COptionalHandler* m_optional;
};
