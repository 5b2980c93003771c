#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "QuoteShowInfo.h"
#include "kestwidget_export.h"

#include <QWidget>

#include <vector>

class CTradeBaseInfo;
class CTradeOrderTableView;
class QVBoxLayout;
struct VornQtQuoteDataCenterCommonInfo;

// The trade page's quote panel for the instrument being traded: last price and change on
// top, the ask side of the order book above the bid side. It subscribes nothing: the quote
// library's trade-handicap object follows the trade instrument, and the panel shows what
// that object hands out for the current trade instrument only.
//
// One per process (GUI thread only): built by the first GetInstance, released by the trade
// page. The trade page holds it as a child; if that page goes first, the panel goes with it
// and the next GetInstance builds a new one.
class KESTWIDGET_EXPORT CTradeHandicapWindow : public QWidget, public CBaseLayout<ETradeHandicapLayout, 3>
{
    Q_OBJECT

public:
    static CTradeHandicapWindow* GetInstance();
    // Schedules the instance for deletion; the next GetInstance builds a new one.
    static void ReleaseInstance();

    explicit CTradeHandicapWindow(QWidget* parent = nullptr);
    ~CTradeHandicapWindow() override;

    // Rows per side and whether the order book shows at all, for an EInstrumentType.
    void SetInstrumentType(int type);
    int InstrumentType() const { return m_type; }
    // False for type 0, and for Hong Kong (type 2) when the user has no level-two rights.
    bool IsShowOrderBook() const;
    // The levels per side the book shows at most (0: all of its type): a page without room
    // for the whole book keeps its best levels. Applied at once.
    void SetLevelLimit(int levels);
    // The levels per side of the current type, and the panel's height with that many shown.
    int FullDepth() const;
    int HeightForLevels(int levels) const;

    // Refills one table from one side of an order-book record (best level first).
    void UpdateOrderTable(const std::vector<CMMPShowInfo::Level>* rows, CTradeOrderTableView* table);

    CTradeBaseInfo* BaseInfo() const { return m_baseInfo; }
    CTradeOrderTableView* SellTable() const { return m_sellTable; }
    CTradeOrderTableView* BuyTable() const { return m_buyTable; }

public slots:
    void SltHandicapDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltHandicapOrder(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

private:
    void reLayout() override;
    // What the previous trade instrument left on the panel goes at once.
    void ClearQuotes();
    // Fills the tables from the last book of the trade instrument.
    void ShowBook();

    int m_type = 1;
    int m_levelLimit = 0;
    QVBoxLayout* m_mainLayout = nullptr;
    CTradeBaseInfo* m_baseInfo = nullptr;
    CTradeOrderTableView* m_sellTable = nullptr;
    CTradeOrderTableView* m_buyTable = nullptr;
    // The trade instrument's last book: rebuilt tables are refilled from it, since a market
    // that is closed sends no other.
    std::vector<CMMPShowInfo::Level> m_bidLevels;
    std::vector<CMMPShowInfo::Level> m_askLevels;
};
