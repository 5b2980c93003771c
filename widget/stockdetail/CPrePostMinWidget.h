#pragma once

#include "QuoteCenterTypes.h"
#include "VornQtBridgeMinuteType.h"
#include "kestwidget_export.h"

#include <QWidget>

class QPushButton;
class QStackedLayout;
class VornQtBridgeDataAndMinuteUI;
class VornQtUIComponentMinuteTrend;

// The pre-market or post-market minute chart of the stock page, shown in the chart slot in
// place of the normal chart, with a close button laid over its top right. It feeds itself
// straight from the quote data center and deletes itself when closed.
class KESTWIDGET_EXPORT CPrePostMinWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CPrePostMinWidget(QWidget* parent = nullptr);
    ~CPrePostMinWidget() override;

    // Points the chart at the instrument's pre-market (0) or post-market (2) minutes; the
    // intraday type changes nothing.
    void ChangeMinuteType(const VornQtBridgeMinuteType& type, const instrument_key& key);
    // Ends the feed's subscriptions and lets feed and chart go; safe to call twice.
    void Release();
    void ApplyColorMode();

    VornQtUIComponentMinuteTrend* Chart() const { return m_chart; }
    VornQtBridgeDataAndMinuteUI* Feed() const { return m_feed; }
    QPushButton* CloseButton() const { return m_closeButton; }

signals:
    void SigClose();

private:
    QStackedLayout* m_stack;
    VornQtBridgeDataAndMinuteUI* m_feed = nullptr;
    VornQtUIComponentMinuteTrend* m_chart = nullptr;
    QWidget* m_mask;
    QWidget* m_closeBar;
    QPushButton* m_closeButton;
};
