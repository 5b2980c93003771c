#pragma once

#include "CBaseDataHandler.h"
#include "kestwidget_export.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <string>

class CDynaShowInfo;
class CFundamentalInfoWnd;
class CMMPShowInfo;
class CRequestObj;
class CStaticShowInfo;
class CStatisticsShowInfo;
class CStockShowInfo;
class CTickShowInfo;
struct VornQtQuoteDataCenterCommonInfo;

// The widgets of the handicap panel that take live quotes.
enum EHandicapWidget : int {
    HandicapWidget_Fundamental = 0,
    HandicapWidget_BuyOrder = 1,
    HandicapWidget_SellOrder = 2,
    HandicapWidget_FirstTick = 3,
    HandicapWidget_SecondTick = 4,
};

// Carries the shown instrument's quotes from the quote library's shared handicap object to
// the handicap panel: the fundamentals records to its block, the order book into the two
// sides, ticks into one table or two read as one column, a trading day's alone (the first tick of
// a later day clears the day before's). Subscribes nothing: the shared object follows the shown
// instrument by itself. Each table is named for repainting once per record.
class KESTWIDGET_EXPORT CHandicapDataHandler : public QObject, public CBaseDataHandler<EHandicapWidget>
{
    Q_OBJECT

public:
    // Listens to `source`, or to the quote library's handicap object when null.
    explicit CHandicapDataHandler(CRequestObj* source = nullptr);
    ~CHandicapDataHandler() override;

    void ConnectQuoteSignals() override;
    void DisconnectQuoteSignals() override;
    void SetInstrumentType(int type);

signals:
    void SigRefresh(int id);

public slots:
    void SltHandicapStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltHandicapStatistics(CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltHandicapDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltHandicapOrder(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltHandicapTick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

private:
    CFundamentalInfoWnd* Fundamentals() const;

    CRequestObj* m_source = nullptr;
    int m_type = 1;
    // The instrument and trading day of the ticks shown: a later day's ticks replace them.
    std::string m_tickInstrument;
    qint64 m_tickDay = 0;
    bool m_connected = false;
    QList<QMetaObject::Connection> m_connections;
};
