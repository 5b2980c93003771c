#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

// The Saxo account's figures on the account-information page: the account type with its
// base currency, two columns of name/value pairs and the way to the deposit page. It
// belongs to the panels of account kind 3 whatever the current kind, and shows the payload
// of that kind's observer.
class KESTWIDGET_EXPORT CSMDetailInfoWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    // The rows, first column then second, top to bottom.
    enum Row : int {
        NetAssets,
        StockMarketValue,
        PositionProfit,
        StockProfit,
        DerivativeProfit,
        MarginProfit,
        AvailableCash,
        AvailableMargin,
        UsedMaintenanceMargin,
        AvailableMaintenanceMargin,
        RowCount
    };

    explicit CSMDetailInfoWnd(QWidget* parent = nullptr);
    ~CSMDetailInfoWnd() override;

    void UpdateUI() override;

    QLabel* AccountLabel() const { return m_account; }
    QLabel* NameLabel(Row row) const { return row >= 0 && row < RowCount ? m_names[row] : nullptr; }
    QLabel* ValueLabel(Row row) const { return row >= 0 && row < RowCount ? m_values[row] : nullptr; }
    QPushButton* ExplainButton() const { return m_explain; }
    QPushButton* DepositButton() const { return m_deposit; }

private:
    void ShowExplanation();

    QLabel* m_account = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_deposit = nullptr;
    std::array<QLabel*, RowCount> m_names{};
    std::array<QLabel*, RowCount> m_values{};
};
