/*
 * Builds a strip of three captions beside three values and fills the values from the login at the
 * current broker. setupUi creates the widgets once, from the constructor; UpdateUI copies the
 * login's fields into the members and from there into the labels. Nothing here calls UpdateUI, so
 * the values stay blank until the owner does.
 */
#include "CAccountBaseWnd.h"

#include "CUserMngCenter.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void Ui::CAccountBaseWnd::setupUi(QWidget* form)
{
    // A name given to the form beforehand is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CAccountBaseWnd"));
    form->resize(400, 300);
    form->setWindowTitle(QStringLiteral("Form"));
    horLayout = new QHBoxLayout(form);
    horLayout->setObjectName(QStringLiteral("horLayout"));
    horLayout->setSpacing(5);
    horLayout->setContentsMargins(10, 6, 10, 6);
    verLayoutName = new QVBoxLayout;
    verLayoutName->setObjectName(QStringLiteral("verLayoutName"));
    verLayoutName->setSpacing(0);
    verLayoutValue = new QVBoxLayout;
    verLayoutValue->setObjectName(QStringLiteral("verLayoutValue"));
    verLayoutValue->setSpacing(0);
    const QString captions[] = {QStringLiteral("交易账户："), QStringLiteral("账户类型："), QStringLiteral("交易账号：")};
    // Addresses of the label members, so that the loop assigns the members themselves: i = 1
    // creates labelName_2 and labelValue_2. Each pass adds one label to both columns, which keeps
    // a caption level with its value.
    QLabel** names[] = {&labelName_1, &labelName_2, &labelName_3};
    QLabel** values[] = {&labelValue_1, &labelValue_2, &labelValue_3};
    for (int i = 0; i < 3; ++i) {
        *names[i] = new QLabel(captions[i], form);
        (*names[i])->setObjectName(QStringLiteral("name"));
        verLayoutName->addWidget(*names[i]);
        *values[i] = new QLabel(form);
        (*values[i])->setObjectName(QStringLiteral("value"));
        // The broker's name and the account number come from the server.
        (*values[i])->setTextFormat(Qt::PlainText);
        verLayoutValue->addWidget(*values[i]);
    }
    horLayout->addLayout(verLayoutName);
    horLayout->addLayout(verLayoutValue);
}

CAccountBaseWnd::CAccountBaseWnd(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
}

CAccountBaseWnd::~CAccountBaseWnd() = default;

void CAccountBaseWnd::UpdateUI()
{
    const UserMngReply::STLoginReply login = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    m_account = QString::fromStdString(login.broker_name);
    // "C" becomes 0 and "M" becomes 1, the numbers looked up in AccountTypeNames below. Another
    // code leaves the number as it was, -1 at first.
    if (login.account_type == "C")
        m_accountType = 0;
    else if (login.account_type == "M")
        m_accountType = 1;
    m_accountNumber = QString::fromStdString(login.trade_account);
    m_ui.labelValue_1->setText(m_account);
    m_ui.labelValue_2->setText(GetMapValue(AccountTypeNames, m_accountType));
    m_ui.labelValue_3->setText(m_accountNumber);
}
