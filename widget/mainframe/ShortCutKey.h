#pragma once

#include "kestwidget_export.h"

#include <QWidget>

// The page-step actions behind the main window's keys: Esc back to the quote list, F1
// the tick detail, F5 toggles the stock page's chart between the minute chart (0) and
// period 6, F8 steps to the next chart period. The main window recognises the keys and
// holds one of these, never shown.
class KESTWIDGET_EXPORT ShortCutKey : public QWidget
{
    Q_OBJECT

public:
    ShortCutKey();

    static void BackToQuoteList();
    static void OpenTickDetail();
    static void SwitchPeriod();
    static void NextPeriod();

    // The period after p on F8 for an instrument of the exchange: Shanghai and Shenzhen
    // lack some periods and skip them.
    static int NextPeriodOf(int period, const QString& exchange);
};
