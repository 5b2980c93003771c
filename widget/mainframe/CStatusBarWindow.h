#pragma once

#include "StatusIndexItem.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class CDynaShowInfo;
class CInstrumentStatusShowInfo;
class CRequestObj;
class QLabel;
class QPushButton;
class QTimer;
class VornQtQuoteDataCenter;

// The bottom strip of the quote main window. Left: three index tickers that show the US group
// from the start and rotate every 5 s through the mainland, Hong Kong and US groups, each with value, change and percent
// in the rise/fall colour of the user's colour mode. Right: the clock, one trading-status
// button per market and the quote connection's state.
//
// It subscribes nothing itself: it shows what the quote library's status request object
// delivers (the rotation tells that object which group to fetch, through
// CGlobalVar::Signal_ChangeIndex) and follows the data center's connection signals.
class KESTWIDGET_EXPORT CStatusBarWindow : public QWidget
{
    Q_OBJECT

public:
    // Listens to the entry object's status request object and data center; either may be
    // missing (not made yet), and then the bar shows nothing from it.
    explicit CStatusBarWindow(QWidget* parent = nullptr);
    // The same with the given sources.
    CStatusBarWindow(CRequestObj* statusObj, VornQtQuoteDataCenter* dataCenter, QWidget* parent = nullptr);

    // Periods of the rotation (5000 ms) and the clock (1000 ms), for tests.
    void SetIntervals(int rotationMs, int clockMs);

    // The clock's text for a moment, in China's time (Asia/Shanghai) whatever the
    // machine's zone: "CN MM/dd hh:mm:ss ".
    static QString ClockText(const QDateTime& moment);

public slots:
    void SltStatusDyna(CDynaShowInfo* pShowInfo, VornQtQuoteDataCenterCommonInfo commonInfo);
    void SltInstrumentStatus(CInstrumentStatusShowInfo* pShowInfo, VornQtQuoteDataCenterCommonInfo commonInfo);
    void SltTimerMarketUpdate();

private:
    struct Ticker
    {
        QLabel* name = nullptr;
        QPushButton* value = nullptr;
        QLabel* change = nullptr;
        QLabel* percent = nullptr;
    };

    void BuildForm();
    // Names the current group's tickers and asks the status request object for its quotes.
    void ShowGroup();
    void RefreshIndexLabels();
    void ShowSocketState();
    void UpdateClock();
    void SetConnected(bool connected);

    std::array<Ticker, 3> m_tickers;
    QPushButton* m_timeBtn = nullptr;
    QPushButton* m_usBtn = nullptr;
    QPushButton* m_hkBtn = nullptr;
    QPushButton* m_cnBtn = nullptr;
    QPushButton* m_netBtn = nullptr;
    QTimer* m_rotationTimer = nullptr;
    QTimer* m_clockTimer = nullptr;

    int m_currentGroup = 0;
    QList<QList<StatusIndexItem>> m_items;
    bool m_connected = false;
};
