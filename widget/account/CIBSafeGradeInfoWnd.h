#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Ui {
// The form of the IB risk panel: the grade with its explanation link, the intraday and
// overnight risk values, the tips and the two standing notes.
class CIBSafeGradeInfoWnd
{
public:
    QVBoxLayout* verLayoutMain = nullptr;
    QVBoxLayout* verLayout_1 = nullptr;
    QHBoxLayout* horLayout_1 = nullptr;
    QLabel* nameLbe_1 = nullptr;
    QPushButton* safeBtn = nullptr;
    QPushButton* explainBtn = nullptr;
    QHBoxLayout* horLayout_2 = nullptr;
    QLabel* nameLbe_2 = nullptr;
    QLabel* valueLbe_2 = nullptr;
    QHBoxLayout* horLayout_3 = nullptr;
    QLabel* nameLbe_3 = nullptr;
    QLabel* valueLbe_3 = nullptr;
    QVBoxLayout* verLayout_4 = nullptr;
    QLabel* tipLbe_1 = nullptr;
    QLabel* tipLbe_2 = nullptr;
    QVBoxLayout* verLayout_5 = nullptr;
    QLabel* noteLbe_1 = nullptr;
    QLabel* noteLbe_2 = nullptr;

    void setupUi(QWidget* form);
};
} // namespace Ui

// The IB account's risk panel on the account-information page. It always shows the IB
// observer's payload (account kind 2), whatever the current kind; "explainBtn" opens the
// risk explanation page in the system browser.
class KESTWIDGET_EXPORT CIBSafeGradeInfoWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit CIBSafeGradeInfoWnd(QWidget* parent = nullptr);
    ~CIBSafeGradeInfoWnd() override;

    void UpdateUI() override;

    Ui::CIBSafeGradeInfoWnd ui;
};
