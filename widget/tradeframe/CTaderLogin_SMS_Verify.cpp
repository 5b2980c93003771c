/*
 * Takes an SMS code of one digit per field and sends it as the second login factor. Each edit runs
 * through DigitEdited, which moves the focus along the fields and then lets CheckInputAvliable
 * decide on the OK button. slotokBtn joins the digits, empties the fields and sends; OnLoginRsp
 * passes acceptance and refusal on as signals and handles the other outcomes itself. A user
 * without a message can leave through the link, which closes this dialog and opens the identity
 * check with the same follow-up.
 */
#include "CTaderLogin_SMS_Verify.h"

#include "CReqClient2ndAuth.h"
#include "CRspClient2ndAuth.h"
#include "CTaderLogin_Assist_Verify.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTimer>
#include <QVBoxLayout>

CTaderLogin_SMS_Verify::CTaderLogin_SMS_Verify(QWidget* parent)
    : CTradeSecondFactorDlg(TradeLoginSupport::kSmsWindowName, parent)
{
    resize(480, 380);
    // Has to come before InitData and the connections below, which use the labels, fields and link
    // it creates.
    InitMLayout();
    InitData();

    connect(m_ok, &QPushButton::clicked, this, &CTaderLogin_SMS_Verify::slotokBtn);
    connect(m_link, &QPushButton::clicked, this, &CTaderLogin_SMS_Verify::slotUnrcvSMSBtn);
    // Entry i serves field i, so the table needs one slot for each element of m_digits; with
    // fewer, the loop would read past its end.
    void (CTaderLogin_SMS_Verify::*const changes[])() = {
        &CTaderLogin_SMS_Verify::slotLineEditChange1, &CTaderLogin_SMS_Verify::slotLineEditChange2,
        &CTaderLogin_SMS_Verify::slotLineEditChange3, &CTaderLogin_SMS_Verify::slotLineEditChange4};
    // textEdited stays silent when ClearDigits empties the fields, so clearing them does not send
    // the focus backwards field by field.
    for (std::size_t i = 0; i < m_digits.size(); ++i)
        connect(m_digits[i], &QLineEdit::textEdited, this, changes[i]);
    connect(this, &CTaderLogin_SMS_Verify::sigLoginSuccess, this, &CTaderLogin_SMS_Verify::slotSuccess);
    connect(this, &CTaderLogin_SMS_Verify::sigLoginPassWordError, this, &CTaderLogin_SMS_Verify::slotPasswordError);
    m_digits[0]->setFocus();
}

CTaderLogin_SMS_Verify::~CTaderLogin_SMS_Verify()
{
    ClearDigits();
}

void CTaderLogin_SMS_Verify::InitMLayout()
{
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    m_tool = new QLabel(this);
    m_tool->setObjectName(QStringLiteral("tool"));
    m_tool->setWordWrap(true);
    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("msg"));
    m_msg->setWordWrap(true);
    // The text includes a number from the user's record; plain format shows it literally instead
    // of reading it as markup.
    m_msg->setTextFormat(Qt::PlainText);
    // Together with the length limit of 1 this lets a field hold a single digit: "7" is taken, "a"
    // is not. Deleting still works, because the validator treats an empty field as unfinished
    // input.
    auto* validator = new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), this);
    auto* digitRow = new QHBoxLayout;
    digitRow->addSpacing(37);
    // A reference to the pointer, so that the new field is stored in m_digits and not in a loop
    // copy.
    for (QLineEdit*& digit : m_digits) {
        digit = new QLineEdit(this);
        digit->setObjectName(QStringLiteral("numlab"));
        digit->setMaxLength(1);
        digit->setAlignment(Qt::AlignCenter);
        digit->setValidator(validator);
        digit->setAttribute(Qt::WA_InputMethodEnabled, false);
        digitRow->addWidget(digit);
    }
    digitRow->addSpacing(37);
    m_link = new QPushButton(QStringLiteral("未收到短信?"), this);
    m_link->setObjectName(QStringLiteral("link"));
    m_link->setCursor(Qt::PointingHandCursor);
    // Tab passes over the link, and clicking it does not take the focus from the digits.
    m_link->setFocusPolicy(Qt::NoFocus);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addLayout(TradeLoginSupport::MakeTitleRow(this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(81, 0, 74, 0);
    body->setSpacing(0);
    body->addWidget(logo, 0, Qt::AlignHCenter);
    body->addSpacing(14);
    body->addWidget(m_tool);
    body->addSpacing(6);
    body->addWidget(m_msg);
    body->addSpacing(10);
    body->addLayout(digitRow);
    body->addSpacing(6);
    auto* linkRow = new QHBoxLayout;
    linkRow->addSpacing(200);
    linkRow->addWidget(m_link, 0, Qt::AlignRight);
    body->addLayout(linkRow);
    body->addSpacing(17);
    auto* okRow = new QHBoxLayout;
    okRow->addSpacing(37);
    okRow->addWidget(m_ok);
    okRow->addSpacing(37);
    body->addLayout(okRow);
    body->addSpacing(10);
    auto* messageRow = new QHBoxLayout;
    messageRow->addSpacing(37);
    messageRow->addWidget(m_message);
    messageRow->addSpacing(37);
    body->addLayout(messageRow);
    body->addStretch();
    main->addLayout(body, 1);
}

void CTaderLogin_SMS_Verify::InitData()
{
    m_tool->setText(QStringLiteral("根据证监会要求，为保护客户互联网交易账户的安全，需对您的身份进行双重认证。"));
    m_msg->setText(QStringLiteral("短信已发送至您的号码为%1的预留手机号")
                       .arg(QString::fromStdString(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().mobile)));
}

void CTaderLogin_SMS_Verify::CheckInputAvliable()
{
    bool complete = true;
    for (QLineEdit* digit : m_digits)
        complete = complete && digit->text().size() == 1;
    m_ok->setEnabled(complete && !m_pending);
    // Correcting one digit of a full code also ends on the button: after a change in the second
    // field DigitEdited focuses the third, and this call then moves on.
    if (complete && !m_pending)
        m_ok->setFocus();
}

void CTaderLogin_SMS_Verify::DigitEdited(int index)
{
    // An emptied field sends the focus one back, so deleting the third digit leads to the second.
    // The first field has nothing before it and keeps the focus.
    if (m_digits[std::size_t(index)]->text().isEmpty()) {
        if (index > 0)
            m_digits[std::size_t(index - 1)]->setFocus();
    } else if (index + 1 < int(m_digits.size())) {
        m_digits[std::size_t(index + 1)]->setFocus();
    } else {
        // Qt ignores this while the button is disabled; the check below enables it and focuses it
        // once the other fields are filled too.
        m_ok->setFocus();
    }
    // Runs after the focus has moved, so that its own jump to the button has the last word.
    CheckInputAvliable();
}

void CTaderLogin_SMS_Verify::slotLineEditChange1() { DigitEdited(0); }
void CTaderLogin_SMS_Verify::slotLineEditChange2() { DigitEdited(1); }
void CTaderLogin_SMS_Verify::slotLineEditChange3() { DigitEdited(2); }
void CTaderLogin_SMS_Verify::slotLineEditChange4() { DigitEdited(3); }

void CTaderLogin_SMS_Verify::ClearDigits()
{
    for (QLineEdit* digit : m_digits)
        digit->clear();
}

void CTaderLogin_SMS_Verify::keyPressEvent(QKeyEvent* event)
{
    // The enabled button stands for a complete code and no request under way. Other keys are not
    // handed to the base handler.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_ok->isEnabled())
        slotokBtn();
}

void CTaderLogin_SMS_Verify::closeEvent(QCloseEvent* event)
{
    ClearDigits();
    CTradeSecondFactorDlg::closeEvent(event);
}

void CTaderLogin_SMS_Verify::slotokBtn()
{
    if (m_pending)
        return;
    m_ok->setEnabled(false);
    m_ok->setFocus();
    CReqClient2ndAuth* request = PrepareRequest<CReqClient2ndAuth>();
    if (!request)
        return;
    QString code;
    // Joined as text in field order, so a leading zero survives: 0, 4, 2, 7 gives "0427".
    for (QLineEdit* digit : m_digits)
        code += digit->text();
    request->sms_code = code.toStdString();
    // The code is already in the request, so the fields can be emptied before sending; another try
    // starts with typing it anew.
    ClearDigits();
    Send(request, &CTaderLogin_SMS_Verify::OnLoginRsp);
    // The form is made at sending; no second copy of the secret stays behind.
    request->sms_code.clear();
}

void CTaderLogin_SMS_Verify::OnLoginRsp(int nErrorCode, std::string szErrorMsg)
{
    QString message;
    switch (ReadReply<CRspClient2ndAuth>(nErrorCode, szErrorMsg, &message)) {
    case Outcome::Accepted:
        emit sigLoginSuccess();
        return;
    case Outcome::ResetDue:
        close();
        TradeLoginSupport::RunCompulsoryChangeLater();
        return;
    case Outcome::Refused:
        emit sigLoginPassWordError(message);
        return;
    case Outcome::Failed:
    case Outcome::Unanswered:
        break;
    }
    m_message->setText(message);
    // The fields were emptied at sending, so there is nothing to send again: the button stays off
    // until new digits are in, and typing resumes at the first field.
    m_ok->setEnabled(false);
    m_digits[0]->setFocus();
}

void CTaderLogin_SMS_Verify::slotSuccess()
{
    Succeed<CRspClient2ndAuth>();
}

void CTaderLogin_SMS_Verify::slotPasswordError(QString errmsg)
{
    Refuse(errmsg);
}

void CTaderLogin_SMS_Verify::slotUnrcvSMSBtn()
{
    close();
    // Copied out now because the timer's function runs on a later turn of the event loop; it holds
    // only this copy and does not touch this dialog, which may be gone by then.
    const TradeLoginSupport::FollowUp followUp = FollowUp();
    QTimer::singleShot(0, [followUp] {
        // Has no parent, so it does not disappear together with this dialog.
        auto* assist = new CTaderLogin_Assist_Verify(nullptr);
        assist->SetFollowUp(followUp);
        assist->show();
    });
}
