#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Ui {
// The form of the account summary strip: three captions beside three values.
class CAccountBaseWnd
{
public:
    QHBoxLayout* horLayout = nullptr;
    QVBoxLayout* verLayoutName = nullptr;
    QVBoxLayout* verLayoutValue = nullptr;
    QLabel* labelName_1 = nullptr;
    QLabel* labelName_2 = nullptr;
    QLabel* labelName_3 = nullptr;
    QLabel* labelValue_1 = nullptr;
    QLabel* labelValue_2 = nullptr;
    QLabel* labelValue_3 = nullptr;

    void setupUi(QWidget* form);
};
} // namespace Ui

// The trade page's account summary: broker name, account type and trade account of the
// current login, as they were when its owner last refreshed it. It registers with no
// observer.
class KESTWIDGET_EXPORT CAccountBaseWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit CAccountBaseWnd(QWidget* parent = nullptr);
    ~CAccountBaseWnd() override;

    void UpdateUI() override;

private:
    Ui::CAccountBaseWnd m_ui;
    QString m_account;
    int m_accountType = -1; // 0 cash, 1 margin
    QString m_accountNumber;
};
