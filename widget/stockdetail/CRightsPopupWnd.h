#pragma once

#include "CRspDividends.h"
#include "kestwidget_export.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>

class QVBoxLayout;

// The small frameless window over a corporate-action mark of the K-line chart: the event
// date, then one line per event of that date, in event-type order, as the shown
// instrument's dividend reply gave it. The date is the one where the instrument trades.
class KESTWIDGET_EXPORT CRightsPopupWnd : public QWidget
{
    Q_OBJECT
public:
    // `date` in seconds since 1970: a key of the shown instrument's events.
    CRightsPopupWnd(long long date, QWidget* parent = nullptr);

    // The line of one event, or the empty text for a type without one.
    static QString FormatEvent(ERigthsEventType type, const CRspDividends::StDividend& event,
                               const QString& currency);
    // "美元" for the US market group, "港元" for Hong Kong's, else empty.
    static QString CurrencyOf(const QString& exchange);

private:
    long long m_date = 0;
    QVBoxLayout* m_layout = nullptr;
    QString m_currency;
};
