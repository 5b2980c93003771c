#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <memory>
#include <utility>

class CDynaShowInfo;
class CStaticShowInfo;
class CStatisticsShowInfo;
class CStockShowInfo;
class QLabel;
class QVBoxLayout;
struct tagQuoteShowInfo;

// The fundamentals block below the handicap's header: name/value pairs in two columns whose
// rows depend on the instrument type. It subscribes nothing; the handicap's data handler
// hands it every record of the shown instrument, and every row is filled whether shown or
// not, so that a type change only re-arranges them.
class KESTWIDGET_EXPORT CFundamentalInfoWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    enum Row : int {
        High = 0,
        Low = 1,
        Open = 2,
        PreClose = 3,
        PreSettlement = 4,
        Volume = 5,
        Turnover = 6,
        TotalValue = 7,
        PeRatio = 8,
        TurnoverRate = 9,
        Amplitude = 10,
        Week52High = 11,
        Week52Low = 12,
        TotalShares = 13,
        EarningsPerShare = 14,
        Dividend = 15,
        DividendYield = 16,
        SharesPerLot = 17,
        AmountPerLot = 18,
        RiseCount = 19,
        FallCount = 20,
        EqualCount = 21,
        ContractSize = 22,
        OpenInterest = 23,
        OpenInterestChange = 24,
        ContractsPerLot = 25,
        RowCount
    };

    explicit CFundamentalInfoWnd(QWidget* parent = nullptr);
    ~CFundamentalInfoWnd() override;

    // The rows a type shows, in display order; empty for a type without rows.
    static QList<int> RowsOf(int type);

    void SetInstrumentType(int type);
    void UpdateDyna(CDynaShowInfo* info);
    void UpdateStatistics(CStatisticsShowInfo* info);
    void UpdateStockDetail(CStockShowInfo* info);
    void UpdateStatic(CStaticShowInfo* info);

    // The block repaints itself as values arrive.
    void UpdateUI() override {}

    QLabel* NameLabel(int row) const;
    QLabel* ValueLabel(int row) const;

private:
    using Labels = std::pair<QLabel*, QLabel*>; // name, value
    void Relayout();
    void SetColoured(int row, const tagQuoteShowInfo& item);
    void SetPlain(int row, const tagQuoteShowInfo& item);
    // The price-earnings ratio of SH and SZ comes with the snapshot, of others with the
    // stock details.
    static bool PeFromDyna();

    QVBoxLayout* m_leftNames = nullptr;
    QVBoxLayout* m_leftValues = nullptr;
    QVBoxLayout* m_rightNames = nullptr;
    QVBoxLayout* m_rightValues = nullptr;
    int m_type = 1;
    QMap<int, std::shared_ptr<Labels>> m_rows;
};
