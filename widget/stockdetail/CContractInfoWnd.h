#pragma once

#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QString>
#include <QWidget>

#include <map>
#include <memory>

class CRequestObj;
class CStockShowInfo;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The "合约资料" tab of the handicap panel: the terms of the shown futures contract
// in eleven caption/value rows (exchange, currency, underlying, type, size, tick, value,
// trading hours, time zone, last trading day, first notice day). It follows the stock
// details of the shared handicap object; for an instrument of the futures market group it
// asks the quote reference service for the contract, once per contract in a row. Server
// text is shown literally.
class KESTWIDGET_EXPORT CContractInfoWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 11;
    static constexpr int kHoursRow = 7;
    static constexpr int kFirstNoticeRow = 10;

    // Follows the stock details of `source`, by default the quote center's shared handicap
    // object, and asks its reference-data registry for contracts.
    explicit CContractInfoWnd(QWidget* parent = nullptr, CRequestObj* source = nullptr);
    ~CContractInfoWnd() override;

    QLabel* Caption(int row) const;
    QLabel* Value(int row) const;
    QPushButton* Tip(int row) const;

private Q_SLOTS:
    void sltStockDetail(CStockShowInfo* pShowInfo, const VornQtQuoteDataCenterCommonInfo& commonInfo);

private:
    struct Row
    {
        QLabel* caption = nullptr;
        QPushButton* tip = nullptr;
        QLabel* value = nullptr;
    };

    // Fills the rows from the stored contract reply.
    void FillContract();
    void RequestContract();

    CRequestObj* m_source = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QGridLayout* m_grid = nullptr;
    std::map<int, std::shared_ptr<Row>> m_rows;
    bool m_firstNotice = false;
    QString m_symbol;
    QString m_market;
    QString m_mappedMarket;
    long long m_pendingId = -1; // the contract request whose answer counts
    // The contract whose hours row 7 shows; a new one never keeps another's hours.
    QString m_hoursOf;
};
