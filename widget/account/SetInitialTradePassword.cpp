#include "SetInitialTradePassword.h"

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CNoContextMenu.h"
#include "CReqInitialPwdIB.h"
#include "CReqInitialPwdST.h"
#include "CRspInitialPwdIB.h"
#include "CRspInitialPwdST.h"
#include "CUserMngCenter.h"
#include "TradePasswordChange.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

constexpr int kPasswordLength = 8;

QPushButton* NewToggle(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SetInitialTradePassword::SetInitialTradePassword(QWidget* parent)
    : StepMessageBase(parent)
{
    SetTitle(QStringLiteral("设置密码"));
    SetBtnText(QStringLiteral("确定"));
    BuildForm(GetPage(0));
    SetCurrentPage(0, false);

    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{8}")), this);
    m_pwd->setValidator(validator);
    m_confirm->setValidator(validator);
    m_showConfirm->hide();
    setEditPwdMode(m_showPwd->isChecked());
    setSureBtnState(false);
    connect(m_pwd, &QLineEdit::textChanged, this, &SetInitialTradePassword::updateErrorInfo);
    connect(m_confirm, &QLineEdit::textChanged, this, &SetInitialTradePassword::updateErrorInfo);
    connect(m_showPwd, &QPushButton::toggled, this, &SetInitialTradePassword::setEditPwdMode);
    connect(m_showConfirm, &QPushButton::toggled, this, &SetInitialTradePassword::setEditPwdMode);
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
    m_pwd->setFocus();
}

void SetInitialTradePassword::BuildForm(QWidget* page)
{
    page->setObjectName(QStringLiteral("SetInitialTradePassword"));
    page->setFixedSize(400, 300);
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(30, 5, 30, 5);

    const auto label = [page](const char* name, const QString& text) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto editRow = [page](const char* widgetName, const char* layoutName, const char* editName,
                                const char* buttonName, const QString& hint, QLineEdit*& edit, QPushButton*& button) {
        auto* holder = new QWidget(page);
        holder->setObjectName(QLatin1String(widgetName));
        auto* layout = new QHBoxLayout(holder);
        layout->setObjectName(QLatin1String(layoutName));
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(holder);
        edit->setObjectName(QLatin1String(editName));
        edit->setPlaceholderText(hint);
        button = NewToggle(buttonName, holder);
        layout->addWidget(edit);
        layout->addWidget(button);
        return holder;
    };
    grid->addWidget(label("label_msg", QStringLiteral("首次登录，请设置8位数字交易密码")), 0, 0, 1, 2);
    grid->addWidget(label("label_pwd", QStringLiteral("密　　码：")), 1, 0);
    grid->addWidget(editRow("widget_pwd", "horizontalLayout_5", "edit_pwd", "button_pwd",
                            QStringLiteral("请输入交易密码"), m_pwd, m_showPwd),
                    1, 1);
    grid->addWidget(label("label_confirmpwd", QStringLiteral("确认密码：")), 2, 0);
    grid->addWidget(editRow("widget_confirmpwd", "horizontalLayout_2", "edit_confirmpwd", "button_confirmpwd",
                            QStringLiteral("请确认交易密码"), m_confirm, m_showConfirm),
                    2, 1);
    m_confirm->setFocusPolicy(Qt::StrongFocus);
    m_error = label("label_error", QString());
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    grid->addWidget(m_error, 3, 1);
}

void SetInitialTradePassword::setEditPwdMode(bool on)
{
    const QLineEdit::EchoMode mode = on ? QLineEdit::Normal : QLineEdit::Password;
    m_pwd->setEchoMode(mode);
    m_confirm->setEchoMode(mode);
}

void SetInitialTradePassword::updateErrorInfo()
{
    setSureBtnState(m_pwd->text().size() == kPasswordLength && m_confirm->text().size() == kPasswordLength);
    if (!m_error->text().isEmpty())
        m_error->clear();
}

void SetInitialTradePassword::SltSureBtnClicked()
{
    setSureBtnState(false);
    const QString pwd = m_pwd->text();
    const QString confirm = m_confirm->text();
    if (pwd != confirm) {
        m_error->setText(QStringLiteral("密码不一致,请重新输入"));
        return;
    }
    if (pwd.isEmpty()) {
        m_error->setText(QStringLiteral("请输入8位数字密码"));
        return;
    }
    if (pwd.size() != kPasswordLength)
        return;

    auto& component = CHttpTradeCenter::GetInstance()->m_component;
    const UserMngReply::STLoginReply user = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    if (user.broker_type == EmBroker_KestSaxo) {
        auto& request = component->GetRequest<CReqInitialPwdST>();
        request.token = user.token;
        request.password = confirm.toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
            OnInitRsp<CRspInitialPwdST>(code, message, &SetInitialTradePassword::Signal_Init_ST_PWD_Success);
        });
        request.Request();
    } else if (user.broker_type == EmBroker_KestInteractive) {
        auto& request = component->GetRequest<CReqInitialPwdIB>();
        request.token = user.token;
        request.password = confirm.toStdString();
        connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
            OnInitRsp<CRspInitialPwdIB>(code, message, &SetInitialTradePassword::Signal_Init_IB_PWD_Success);
        });
        request.Request();
    }
}

template <class Reply>
void SetInitialTradePassword::OnInitRsp(int code, const std::string& message, void (SetInitialTradePassword::*success)())
{
    setSureBtnState(true);
    if (code != 0) {
        m_error->setText(QString::fromStdString(message));
        return;
    }
    const std::shared_ptr<Reply> reply = CHttpTradeCenter::GetInstance()->m_component->GetResponse<Reply>().lock();
    if (!reply)
        return;
    if (!reply->Accepted()) {
        m_error->setText(QString::fromStdString(reply->message));
        return;
    }
    m_pwd->clear();
    m_confirm->clear();
    emit(this->*success)();
    close();
}
