/*
 * Builds the identity check dialog and carries one number from the field to the back end. An edit
 * decides whether the OK button is enabled; a click or Return runs slotokBtn, which sends the
 * number and leaves the answer to OnLoginRsp. That slot sorts the outcome: acceptance and refusal
 * travel through the dialog's own signals to slotSuccess and slotIDError, and the rest is handled
 * on the spot. The base class supplies the button, the message line and the m_pending flag that
 * keeps a second request from starting.
 */
#include "CTaderLogin_Assist_Verify.h"

#include "CReqvalidateIDCard.h"
#include "CRspvalidateIDCard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An upper limit only; a shorter number can be sent as well.
constexpr int kIdLength = 18;

QLabel* WrappedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

CTaderLogin_Assist_Verify::CTaderLogin_Assist_Verify(QWidget* parent)
    : CTradeSecondFactorDlg(TradeLoginSupport::kIdentityWindowName, parent)
{
    resize(480, 340);
    InitMLayout();
    connect(m_ok, &QPushButton::clicked, this, &CTaderLogin_Assist_Verify::slotokBtn);
    // textEdited reports the user's typing but not clear() or setText(), so code that changes the
    // field must see to the button itself.
    connect(m_id, &QLineEdit::textEdited, this, &CTaderLogin_Assist_Verify::slotLineEditChange);
    connect(this, &CTaderLogin_Assist_Verify::sigLoginSuccess, this, &CTaderLogin_Assist_Verify::slotSuccess);
    connect(this, &CTaderLogin_Assist_Verify::sigLoginIDError, this, &CTaderLogin_Assist_Verify::slotIDError);
    m_id->setFocus();
}

CTaderLogin_Assist_Verify::~CTaderLogin_Assist_Verify()
{
    // Covers a dialog destroyed without having been closed; closeEvent clears the field otherwise.
    m_id->clear();
}

void CTaderLogin_Assist_Verify::InitMLayout()
{
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("idlab"));
    m_id->setMaxLength(kIdLength);
    // Keeps input-method composition out of the field, so characters come straight from the keys.
    m_id->setAttribute(Qt::WA_InputMethodEnabled, false);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 3, 0, 0);
    main->setSpacing(0);
    main->addLayout(TradeLoginSupport::MakeTitleRow(this));
    main->addSpacing(15);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(85, 0, 85, 0);
    body->setSpacing(0);
    body->addWidget(logo, 0, Qt::AlignHCenter);
    body->addSpacing(24);
    body->addWidget(WrappedLabel("msg1", QStringLiteral("若您未收到短信验证码，可通过输入开户身份证/护照号码验证您的身份。"), this));
    body->addSpacing(6);
    body->addWidget(WrappedLabel("msg2", QStringLiteral("请输入您的身份证/护照号码"), this));
    body->addSpacing(10);
    body->addWidget(m_id);
    body->addSpacing(30);
    auto* okRow = new QHBoxLayout;
    okRow->addSpacing(33);
    okRow->addWidget(m_ok);
    okRow->addSpacing(33);
    body->addLayout(okRow);
    body->addSpacing(10);
    auto* messageRow = new QHBoxLayout;
    messageRow->addSpacing(33);
    messageRow->addWidget(m_message);
    messageRow->addSpacing(33);
    body->addLayout(messageRow);
    body->addStretch();
    main->addLayout(body, 1);
}

void CTaderLogin_Assist_Verify::CheckInputAvliable()
{
    m_ok->setEnabled(!m_pending && !m_id->text().isEmpty());
}

void CTaderLogin_Assist_Verify::slotLineEditChange()
{
    CheckInputAvliable();
}

void CTaderLogin_Assist_Verify::keyPressEvent(QKeyEvent* event)
{
    // Return counts only while the button is enabled, so it obeys the same conditions as a click.
    // Other keys stop here, Escape included, as the base handler is not called.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_ok->isEnabled())
        slotokBtn();
}

void CTaderLogin_Assist_Verify::closeEvent(QCloseEvent* event)
{
    m_id->clear();
    CTradeSecondFactorDlg::closeEvent(event);
}

void CTaderLogin_Assist_Verify::slotokBtn()
{
    if (m_pending)
        return;
    m_ok->setEnabled(false);
    CReqvalidateIDCard* request = PrepareRequest<CReqvalidateIDCard>();
    if (!request)
        return;
    // The field keeps its text after sending, unlike the SMS dialog's digits, so a failed transfer
    // does not force the user to type the number again.
    request->id_card = m_id->text().toStdString();
    Send(request, &CTaderLogin_Assist_Verify::OnLoginRsp);
    // The form is made at sending; no second copy of the secret stays behind.
    request->id_card.clear();
}

void CTaderLogin_Assist_Verify::OnLoginRsp(int nErrorCode, std::string szErrorMsg)
{
    QString message;
    switch (ReadReply<CRspvalidateIDCard>(nErrorCode, szErrorMsg, &message)) {
    case Outcome::Accepted:
        emit sigLoginSuccess();
        return;
    case Outcome::ResetDue:
        // Closing also wipes the number through closeEvent, before the compulsory change is
        // started.
        close();
        TradeLoginSupport::RunCompulsoryChangeLater();
        return;
    case Outcome::Refused:
        emit sigLoginIDError(message);
        return;
    case Outcome::Failed:
    case Outcome::Unanswered:
        break;
    }
    // No verdict on the number was given. It is still in the field, so the check enables the
    // button for another try once m_pending is clear.
    m_message->setText(message);
    CheckInputAvliable();
}

void CTaderLogin_Assist_Verify::slotSuccess()
{
    Succeed<CRspvalidateIDCard>();
}

void CTaderLogin_Assist_Verify::slotIDError(QString errmsg)
{
    Refuse(errmsg);
}
