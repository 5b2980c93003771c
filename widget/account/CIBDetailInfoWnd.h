#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

// The IB account's figures on the account-information page: the account type with its
// base currency, then two columns of name/value pairs. It belongs to the panels of account
// kind 2 whatever the current kind, and shows the payload of that kind's observer.
class KESTWIDGET_EXPORT CIBDetailInfoWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    static constexpr int ValueCount = 7;

    explicit CIBDetailInfoWnd(QWidget* parent = nullptr);
    ~CIBDetailInfoWnd() override;

    void UpdateUI() override;

    QLabel* AccountLabel() const { return m_account; }
    // "valueLbe_1" … "valueLbe_7" for 1 … 7; null otherwise.
    QLabel* ValueLabel(int number) const;
    QPushButton* DepositExplainButton() const { return m_explain; }
    QPushButton* TPlus0ExplainButton() const { return m_explainTPlus0; }

private:
    QLabel* m_account = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_explainTPlus0 = nullptr;
    std::array<QLabel*, ValueCount> m_values{};
};
