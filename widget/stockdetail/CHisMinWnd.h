#pragma once

#include "QuoteCenterTypes.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "kestwidget_export.h"

class VornQtBridgeDataAndMinuteUI;

// The minute chart of one past trading day of one instrument.
class KESTWIDGET_EXPORT CHisMinWnd : public VornQtUIComponentMinuteTrend
{
    Q_OBJECT

public:
    explicit CHisMinWnd(const instrument_key& key);
    ~CHisMinWnd() override;

    // Loads the trading day starting at `day` (seconds since 1970); only the first call counts.
    void SetHistoryDay(quint64 day);
    void ReleaseFeed();
    void ApplyColorMode();

    VornQtBridgeDataAndMinuteUI* Feed() const { return m_feed; }

private:
    const instrument_key m_key;
    VornQtBridgeDataAndMinuteUI* m_feed = nullptr;
};
