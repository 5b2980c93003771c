#pragma once

#include "kestwidget_export.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>

class CFinanceItem;
class CStockShowInfo;
class QHBoxLayout;
class QPushButton;

// The strip under the stock header that tells what the account can do with the shown
// stock beyond a cash purchase: buy on margin, sell short, pledge it, or, for a futures
// contract, what margin it takes. Which items exist depends on the account kind of the
// current broker (read once, when the strip is built); which show depends on each stock
// detail. Hidden until a detail shows something.
class KESTWIDGET_EXPORT CFinancingInfoWnd : public QWidget
{
    Q_OBJECT

public:
    enum ItemId : int { Item_Short = 0, Item_Finance = 1, Item_Pledge = 2, Item_Cfd = 3, Item_Leverage = 4 };

    explicit CFinancingInfoWnd(QWidget* parent = nullptr);
    ~CFinancingInfoWnd() override;

    void SetStockDetail(const CStockShowInfo* info, int instrumentType);

    CFinanceItem* Item(ItemId id) const;
    QPushButton* ApplyButton() const { return m_apply; }

    // The futures' names by the detail's "future_type"; empty for any other type.
    static QString FuturesName(const QString& futureType);

public slots:
    void SltApplyFinancing();

private:
    void BuildRow();
    void UpdateCashAccount();
    void UpdateIbAccount();
    void UpdateStAccount();
    void SetFinanceTexts();
    void EnableTooltip(QWidget* widget);

    QHBoxLayout* m_layout;
    QMap<int, CFinanceItem*> m_items; // children of the strip
    QPushButton* m_apply;
    int m_accountKind;
    QMap<int, std::function<void()>> m_updates;

    bool m_financeSupported = false;
    QString m_loanRate = QStringLiteral("1");
    bool m_shortSupported = false;
    bool m_pledgeSupported = false;
    QString m_pledgeRate;
    QString m_cfdLeverage;
    QString m_cfdShort;
    QString m_cfdShortRate;
    bool m_applyAllowed = false;
    QString m_futuresName;
    bool m_leverageKnown = false;
    QString m_leverage;
    QString m_initialMargin;
    QString m_maintenanceMargin;
    QString m_marginCurrency;
    QString m_initialMarginHkd;
    QString m_maintenanceMarginHkd;
    int m_type = 1;
};
