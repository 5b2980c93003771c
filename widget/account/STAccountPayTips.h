#pragma once

#include "BasePopupWnd.h"
#include "CRspCashInfoST.h"
#include "kestwidget_export.h"

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Tells a customer whose Saxo-backed account was just opened how to remit money to it:
// the remittance account rows and the notice of the back end, the customer-service number,
// and a button to log in to the account. Modal; deletes itself when closed.
class KESTWIDGET_EXPORT STAccountPayTips : public BasePopupWnd
{
    Q_OBJECT

public:
    STAccountPayTips(const std::string& notice, const std::vector<CRspCashInfoST::StCashInfoST>& rows,
                     QWidget* parent = nullptr);
    ~STAccountPayTips() override;

    void InitMLayout();

signals:
    // The customer asked to log in to the Saxo account.
    void sigStLogin();

private:
    std::vector<CRspCashInfoST::StCashInfoST> m_rows;
    std::string m_notice;
    QVBoxLayout* m_layout = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_titleText = nullptr;
    QLabel* m_nameTitle = nullptr;
    QLabel* m_tips = nullptr;
    QLabel* m_tips2 = nullptr;
    QLabel* m_line = nullptr;
    QPushButton* m_loginBtn = nullptr;
    QHBoxLayout* m_btnLayout = nullptr;
    QWidget* m_content = nullptr;
};
