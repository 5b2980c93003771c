/*
 * Builds the login form, sends one login request at a time and, after success, hands over to the
 * trade-account chooser before accepting. OnLoginConfirm marks the request pending, starts the
 * timer and calls the shared user service; SigLogin or OnLoginTimeout, whichever comes first, ends
 * the wait. Success sets m_loggedIn, which is not reset here, so a dialog logs in once. The choice
 * of account arrives in SltTradeSelected, which starts the user's services and closes the dialog.
 * Slots that change the account or password finish with CheckInputAvliable, which works out the
 * login button's state from the fields and both flags.
 */
#include "CLoginDlg.h"

#include "CClickTracking.h"
#include "CFlaslLabel.h"
#include "CHardWareInfo.h"
#include "CInstrumentListCenter.h"
#include "CNoContextMenu.h"
#include "CSelectPhoneCodeDialog.h"
#include "CSelectTradeWindow.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CUrlCfg.h"
#include "CUserCache.h"
#include "CUserMngCenter.h"
#include "CWarningMngCenter.h"
#include "CWebLink.h"
#include "UserMngRequest.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultLoginTimeoutMs = 30000;
const QString kZone86 = QStringLiteral("+86");
const QString kZone852 = QStringLiteral("+852");

// Style-sheet rules that select on a dynamic property are matched when a widget is polished, so a
// changed property shows only after this. Call it after setProperty, not before.
void Repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QPushButton* MakeButton(const char* objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A broker type not listed gives an empty text, which SltTradeSelected then passes on as the
// account type.
QString BrokerText(EmBroker broker)
{
    switch (broker) {
    case EmBroker_KestInternational: return QStringLiteral("标准户");
    case EmBroker_KestHongKong: return QStringLiteral("环球户");
    case EmBroker_KestInteractive: return QStringLiteral("IB户");
    case EmBroker_KestSaxo: return QStringLiteral("盛宝账户");
    default: return QString();
    }
}

} // namespace

CLoginDlg::CLoginDlg(QWidget* parent)
    : PopupWnd(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CLoginDlg"));
    resize(759, 480);
    // The order matters: the layouts need the widgets, and filling needs the edits.
    // QLineEdit::setText does not emit textEdited, so the button's state has to be computed
    // explicitly after the remembered values are in.
    InitCtrl();
    AdjustLayout();
    FillRemembered();
    CheckInputAvliable();

    m_loginTimer = new QTimer(this);
    m_loginTimer->setSingleShot(true);
    m_loginTimer->setInterval(kDefaultLoginTimeoutMs);
    connect(m_loginTimer, &QTimer::timeout, this, &CLoginDlg::OnLoginTimeout);

    connect(m_loginBtn, &QPushButton::clicked, this, &CLoginDlg::OnLoginConfirm);
    // textEdited fires for the user's edits only, so slots that set or clear the fields from code
    // do not trigger each other.
    connect(m_passwordEdit, &QLineEdit::textEdited, this, &CLoginDlg::OnPasswordChange);
    connect(m_emptyPasswordBtn, &QPushButton::clicked, this, &CLoginDlg::OnEmptyPassword);
    connect(m_seePasswordBtn, &QPushButton::clicked, this, &CLoginDlg::OnSeePassword);
    connect(m_registerBtn, &QPushButton::clicked, this, &CLoginDlg::OnRegister);
    connect(m_findPasswordBtn, &QPushButton::clicked, this, &CLoginDlg::OnFindPassword);
    connect(m_accountEdit, &QLineEdit::textEdited, this, &CLoginDlg::OnAccountChange);
    connect(m_closeBtn, &QPushButton::clicked, this, &CLoginDlg::OnClose);
    connect(m_phoneSelectBtn, &QPushButton::clicked, this, &CLoginDlg::OnPhoneSelect);
    // The chosen code becomes the button's text, and that text is where OnLoginConfirm and
    // SigLogin later read the zone from.
    connect(m_phoneCodeDlg, &CSelectPhoneCodeDialog::curPhoneCodeChange, m_phoneSelectBtn, &QPushButton::setText);
    connect(m_phoneCodeDlg, &CSelectPhoneCodeDialog::curPhoneCodeChange, this, &CLoginDlg::ZoneChange);
    connect(m_phoneCodeDlg, &CSelectPhoneCodeDialog::curDlgHide, this, &CLoginDlg::OnPhoneCodeDlgHide);
    connect(m_selectTradeWnd, &CSelectTradeWindow::SigTradeSelected, this, &CLoginDlg::SltTradeSelected);

    // Lets the dialog itself hold the keyboard focus, which showEvent gives it, so Return reaches
    // keyPressEvent before the user has clicked into a field.
    setFocusPolicy(Qt::StrongFocus);
    activateWindow();
    setWindowTitle(QStringLiteral("登录"));
    // Connected by signature text: if either signature changes, the compiler says nothing and the
    // connection fails at run time, leaving each login to end in the time-out.
    connect(CUserMngCenter::GetInstance(), SIGNAL(SigLogin(const int, const std::string&)), this,
            SLOT(SigLogin(const int, const std::string&)));
    CNoContextMenu::GetInstance()->SetContextMenuPolicy(this);
}

CLoginDlg::~CLoginDlg()
{
    // It was created without a parent, so destroying this dialog does not delete it along with the
    // child widgets.
    m_phoneCodeDlg->deleteLater();
}

void CLoginDlg::SetLoginTimeout(int milliseconds)
{
    // If a login is already waiting, Qt starts its wait afresh with the new length.
    m_loginTimer->setInterval(milliseconds);
}

void CLoginDlg::InitCtrl()
{
    m_loginBtn = MakeButton("login", QStringLiteral("登 录"), this);
    m_registerBtn = MakeButton("register", QStringLiteral("新用户注册"), this);
    m_findPasswordBtn = MakeButton("register", QStringLiteral("忘记密码"), this);
    m_emptyPasswordBtn = MakeButton("emptypassword", QString(), this);
    m_emptyPasswordBtn->setFixedSize(10, 10);
    m_emptyPasswordBtn->hide();
    m_seePasswordBtn = MakeButton("seepassword", QString(), this);
    m_seePasswordBtn->setFixedSize(12, 7);
    // Holds the state OnSeePassword flips and must agree with the edit's echo mode: false goes
    // with the Password mode set below.
    m_seePasswordBtn->setProperty("_show_pwd", false);
    m_phoneSelectBtn = MakeButton("phoneselect", kZone86, this);
    m_phoneSelectBtn->setFixedSize(46, 20);
    m_phoneSelectBtn->setLayoutDirection(Qt::RightToLeft);
    m_phoneSelectBtn->setCheckable(true);
    m_phoneSelectBtn->setChecked(true);
    // True while the list of codes is closed, false while it is open; OnPhoneSelect and
    // OnPhoneCodeDlgHide switch it.
    m_phoneSelectBtn->setProperty("_phone_select", true);
    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("close"));
    m_closeBtn->setProperty("systemMode", QStringLiteral("WIN"));
    // Buttons take no keyboard focus: Return belongs to the login.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setFocusPolicy(Qt::NoFocus);

    m_accountEdit = new QLineEdit(this);
    m_accountEdit->setObjectName(QStringLiteral("account"));
    m_accountEdit->setMaxLength(11);
    m_accountEdit->setPlaceholderText(QStringLiteral("请输入手机号"));
    // The validator tests the whole input, so "12a" is refused although the pattern has no start
    // anchor. An empty field counts as unfinished rather than invalid, so it can still be cleared.
    m_validator = new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), this);
    m_accountEdit->setValidator(m_validator);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("password"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setMaxLength(20);
    m_passwordEdit->setPlaceholderText(QStringLiteral("请输入密码"));
    m_passwordEdit->setAttribute(Qt::WA_InputMethodEnabled, false);

    m_rememberBox = new QCheckBox(QStringLiteral("记住密码"), this);
    m_rememberBox->setObjectName(QStringLiteral("rememberaccount"));
    m_rememberBox->setCursor(Qt::PointingHandCursor);
    m_rememberBox->setFocusPolicy(Qt::NoFocus);
    // Only a starting value: FillRemembered replaces it with the stored choice while the
    // constructor is still running.
    m_rememberBox->setChecked(true);

    m_adsense = new QLabel(this);
    m_adsense->setObjectName(QStringLiteral("adsense"));
    m_rightPanel = new QLabel(this);
    m_mainLogo = new QLabel(m_rightPanel);
    m_mainLogo->setObjectName(QStringLiteral("mainlogo"));
    m_mainLogo->setFixedSize(177, 31);
    m_loginMessage = new CFlaslLabel(this);
    m_loginMessage->setObjectName(QStringLiteral("loginMessage"));
    m_loginMessage->setTextFormat(Qt::PlainText); // server text is never markup
    m_loginMessage->setWordWrap(true);
    m_loginMessage->setAlignment(Qt::AlignCenter);
    m_loginMessage->setFixedWidth(220);
    m_loginMessage->hide();
    m_line1 = new QLabel(this);
    m_line1->setObjectName(QStringLiteral("line"));
    m_line1->setFixedHeight(2);
    m_line2 = new QLabel(this);
    m_line2->setObjectName(QStringLiteral("line"));
    m_line2->setFixedHeight(2);

    // Belongs to no layout, because it is meant to cover the form; SigLogin gives it its geometry
    // after a successful login.
    m_selectTradeWnd = new CSelectTradeWindow(this);
    m_selectTradeWnd->hide();
    // A window of its own rather than a child, so it can extend beyond the dialog; OnPhoneSelect
    // therefore places it in global coordinates and the destructor disposes of it.
    m_phoneCodeDlg = new CSelectPhoneCodeDialog(nullptr);
    m_phoneCodeDlg->hide();
}

void CLoginDlg::AdjustLayout()
{
    m_closeLayout = new QHBoxLayout;
    m_closeLayout->setContentsMargins(0, 0, 0, 0);
    m_closeLayout->addStretch();
    m_closeLayout->addWidget(m_closeBtn);

    m_zoneLayout = new QHBoxLayout;
    m_zoneLayout->setContentsMargins(0, 0, 0, 0);
    m_zoneLayout->setSpacing(0);
    m_zoneLayout->addWidget(m_phoneSelectBtn);
    m_zoneLayout->addWidget(m_accountEdit, 0, Qt::AlignBottom);

    m_passwordLayout = new QHBoxLayout;
    m_passwordLayout->setContentsMargins(0, 0, 0, 0);
    m_passwordLayout->setSpacing(0);
    m_passwordEdit->setFixedWidth(170);
    m_passwordLayout->addWidget(m_passwordEdit, 0, Qt::AlignLeft);
    m_passwordLayout->addStretch();
    // While hidden, this button takes no room and the stretch before it absorbs the difference, so
    // the eye button beside it does not move.
    m_passwordLayout->addWidget(m_emptyPasswordBtn, 0, Qt::AlignRight);
    m_passwordLayout->addSpacing(8);
    m_passwordLayout->addWidget(m_seePasswordBtn, 0, Qt::AlignRight);

    m_linkLayout = new QHBoxLayout;
    m_linkLayout->setContentsMargins(0, 0, 0, 0);
    m_linkLayout->addWidget(m_registerBtn, 0, Qt::AlignLeft);
    m_linkLayout->addStretch();
    m_linkLayout->addWidget(m_findPasswordBtn, 0, Qt::AlignRight);

    m_formLayout = new QVBoxLayout;
    m_formLayout->setSpacing(0);
    // With the right panel 485 wide, the two side margins leave 235. The password row needs 170 +
    // 10 + 8 + 12 = 200 of that, and the message label 220, so widening either has little room
    // left.
    m_formLayout->setContentsMargins(125, 0, 125, 0);
    m_formLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_formLayout->addSpacing(65);
    m_formLayout->addWidget(m_mainLogo, 0, Qt::AlignHCenter);
    m_formLayout->addSpacing(44);
    m_formLayout->addLayout(m_zoneLayout);
    m_formLayout->addSpacing(8);
    m_formLayout->addWidget(m_line1);
    m_formLayout->addSpacing(22);
    m_formLayout->addLayout(m_passwordLayout);
    m_formLayout->addSpacing(8);
    m_formLayout->addWidget(m_line2);
    m_formLayout->addSpacing(8);
    m_formLayout->addWidget(m_rememberBox, 0, Qt::AlignLeft);
    m_formLayout->addSpacing(12);
    m_formLayout->addWidget(m_loginBtn);
    m_formLayout->addSpacing(8);
    m_formLayout->addLayout(m_linkLayout);
    m_formLayout->addSpacing(16);
    m_formLayout->addWidget(m_loginMessage, 0, Qt::AlignHCenter);

    // Adding the nested layouts here reparents their widgets to m_rightPanel, although InitCtrl
    // created most of them as children of the dialog.
    m_panelLayout = new QVBoxLayout(m_rightPanel);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->addLayout(m_closeLayout);
    m_panelLayout->addLayout(m_formLayout);
    m_panelLayout->addStretch();

    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(2, 2, 2, 2);
    m_mainLayout->setSpacing(0);
    // The stretch factors match pixel widths at the initial size: 759 less two margins of 2 leaves
    // 755, which is 270 + 485.
    m_mainLayout->addWidget(m_adsense, 270);
    m_mainLayout->addWidget(m_rightPanel, 485);
}

void CLoginDlg::FillRemembered()
{
    const UserInfoCache& remembered = CUserCache::GetInstance()->GetPassword();
    m_accountEdit->setText(remembered.account);
    m_passwordEdit->setText(remembered.password);
    m_rememberBox->setChecked(remembered.rememberState);
    // Zone 1 stands for +852; any other stored value falls back to +86.
    m_phoneSelectBtn->setText(remembered.phoneZone == 1 ? kZone852 : kZone86);
}

bool CLoginDlg::CheckInputAvliable()
{
    // The result tells only whether both fields are filled, not whether a login may start: during
    // a pending request it can be true while the button is off. OnLoginConfirm therefore checks
    // the flags itself.
    const bool available = !m_accountEdit->text().isEmpty() && !m_passwordEdit->text().isEmpty();
    // While a request is on its way the button stays off whatever the fields hold.
    m_loginBtn->setEnabled(available && !m_requestPending && !m_loggedIn);
    return available;
}

void CLoginDlg::OnPasswordChange()
{
    m_emptyPasswordBtn->setVisible(!m_passwordEdit->text().isEmpty());
    CheckInputAvliable();
}

void CLoginDlg::OnEmptyPassword()
{
    // clear() does not emit textEdited, so OnPasswordChange does not run and its two steps are
    // repeated here.
    m_passwordEdit->clear();
    m_emptyPasswordBtn->hide();
    CheckInputAvliable();
}

void CLoginDlg::OnSeePassword()
{
    const bool shown = !m_seePasswordBtn->property("_show_pwd").toBool();
    m_seePasswordBtn->setProperty("_show_pwd", shown);
    m_passwordEdit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    Repolish(m_seePasswordBtn);
}

void CLoginDlg::OnRegister()
{
    CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetRegisterUrl(), "CLoginDlg");
}

void CLoginDlg::OnFindPassword()
{
    CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetForgetPassworUrl(), "CLoginDlg");
    CSerializeDataToJson properties;
    CSensorsDataManager::GetInstance()->AddEvent("forget_login_ps", properties);
}

void CLoginDlg::OnAccountChange()
{
    const UserInfoCache& remembered = CUserCache::GetInstance()->GetPassword();
    // Runs on each edit. With "123" remembered, deleting the last digit clears the password, and
    // typing it again brings the stored one back. If no password or no account is stored, whatever
    // the user has typed as password stays.
    if (!remembered.password.isEmpty() && !remembered.account.isEmpty()) {
        if (m_accountEdit->text() == remembered.account)
            m_passwordEdit->setText(remembered.password);
        else
            m_passwordEdit->clear();
    }
    CheckInputAvliable();
}

void CLoginDlg::OnClose()
{
    reject();
}

void CLoginDlg::OnPhoneSelect()
{
    const QPoint origin = m_phoneSelectBtn->mapToGlobal(QPoint(0, 0));
    // Centres the list under the button: a list 200 wide under the 46 wide button starts (200 -
    // 46) / 2 = 77 to the left of the button's edge.
    m_phoneCodeDlg->move(origin.x() - (m_phoneCodeDlg->width() - m_phoneSelectBtn->width()) / 2,
                         origin.y() + m_phoneSelectBtn->height());
    m_phoneCodeDlg->Select(m_phoneSelectBtn->text());
    // Only a closed list is opened; a click while the property is still false just moves the list
    // and selects the current code again.
    if (m_phoneSelectBtn->property("_phone_select").toBool()) {
        m_phoneSelectBtn->setProperty("_phone_select", false);
        m_phoneCodeDlg->show();
    }
    Repolish(m_phoneSelectBtn);
}

void CLoginDlg::OnPhoneCodeDlgHide()
{
    // A hide signal that arrives when the list is not marked open changes nothing and saves a
    // repolish. The constructor's connections come after the initial hide in InitCtrl.
    if (!m_phoneSelectBtn->property("_phone_select").toBool()) {
        m_phoneSelectBtn->setProperty("_phone_select", true);
        Repolish(m_phoneSelectBtn);
    }
}

void CLoginDlg::ZoneChange(QString code)
{
    const UserInfoCache& remembered = CUserCache::GetInstance()->GetPassword();
    // Account and password belong to the zone they were saved with. With zone 1 remembered,
    // choosing "+86" empties both fields and choosing "+852" fills them again; either way, what
    // the user had typed is replaced.
    if ((remembered.phoneZone == 0 && code == kZone86) || (remembered.phoneZone == 1 && code == kZone852)) {
        m_accountEdit->setText(remembered.account);
        m_passwordEdit->setText(remembered.password);
    } else {
        m_accountEdit->clear();
        m_passwordEdit->clear();
    }
    CheckInputAvliable();
}

void CLoginDlg::OnLoginConfirm()
{
    // The disabled button is not enough, since keyPressEvent calls this directly. Without the
    // test, a second Return would send another request.
    if (m_loggedIn || m_requestPending)
        return;
    // Set before Login is called, because SigLogin drops an answer that finds no request pending,
    // even one emitted from within the call.
    m_requestPending = true;
    m_loginBtn->setEnabled(false);
    m_loginMessage->hide();

    UserMngRequest::STLogin request;
    // Only the exact text "+86" gives "86"; every other text is sent as "852". SigLogin uses the
    // same test for the saved zone, so keep the two alike.
    request.region = m_phoneSelectBtn->text() == kZone86 ? "86" : "852";
    request.mobile = m_accountEdit->text().toStdString();
    request.password = m_passwordEdit->text().toUtf8().toStdString();
    // Started before the call, so that an answer arriving during Login can stop it; started
    // afterwards, it would keep running for a finished request.
    m_loginTimer->start();
    CUserMngCenter::GetInstance()->Login(request);
    // Overwrites the characters of this local copy before its memory is released. It has to stay
    // after Login, which needs the password.
    std::fill(request.password.begin(), request.password.end(), '\0');
}

void CLoginDlg::OnLoginTimeout()
{
    if (!m_requestPending)
        return;
    // Given up: its late answer must neither reach this dialog nor be stored as the login.
    CUserMngCenter::GetInstance()->CancelLogin();
    // Cleared before CheckInputAvliable, which would otherwise keep the button off and prevent
    // another try.
    m_requestPending = false;
    ShowMessage(QStringLiteral("登录超时，请检查网络后重试"));
    CheckInputAvliable();
}

void CLoginDlg::ShowMessage(const QString& text)
{
    m_loginMessage->setText(text);
    m_loginMessage->show();
}

void CLoginDlg::SigLogin(const int code, const std::string& message)
{
    // The service is shared and its signal carries no request identity, so the flags decide: a
    // result is taken only while this dialog waits for one, and not after a time-out or a
    // completed login.
    if (!m_requestPending || m_loggedIn)
        return;
    m_requestPending = false;
    m_loginTimer->stop();
    // On failure the fields keep their contents and the button comes back on, because the pending
    // flag is already cleared. The message is shown as the service gave it, read as UTF-8.
    if (code != 0) {
        ShowMessage(QString::fromStdString(message));
        CheckInputAvliable();
        return;
    }

    // Takes over from the pending flag cleared above: the button stays off and Return starts no
    // second login while the user picks an account.
    m_loggedIn = true;
    m_loginMessage->hide();
    CInstrumentListCenter::GetInstance()->ReqUserMarketList();

    const bool remember = m_rememberBox->isChecked();
    UserInfoCache record;
    record.account = m_accountEdit->text();
    // With the box unchecked an empty password is saved, so the record written here carries the
    // account and zone only.
    record.password = remember ? m_passwordEdit->text() : QString();
    record.phoneZone = m_phoneSelectBtn->text() == kZone86 ? 0 : 1;
    record.rememberState = remember;
    CUserCache::GetInstance()->SavePassword(&record);
    record.password.fill(QChar(0));

    // Covers everything inside the main layout's margin of 2: at 759 by 480 the chooser gets 755
    // by 476 at position (2, 2).
    m_selectTradeWnd->setGeometry(rect().adjusted(2, 2, -2, -2));
    m_selectTradeWnd->raise();
    m_selectTradeWnd->FillAccounts();
    CInstrumentListCenter::GetInstance()->ReqMarketList();
}

void CLoginDlg::SltTradeSelected(EmBroker broker)
{
    CUserMngCenter* users = CUserMngCenter::GetInstance();
    // Has to come first: the reply read next is that of the current broker, so reading it earlier
    // would give the details of the previous one.
    users->SwitchCurrBroker(broker);
    const UserMngReply::STLoginReply current = users->GetUserInfoInCurrBroker();
    // The field is text, so the comparison is with the string "0"; any other value, an empty one
    // included, leaves the flag as it was.
    if (current.set_trade_pwd == "0")
        users->SetNeedInitPwd(true);
    const std::string kindText = BrokerText(current.broker_type).toStdString();

    // A missing user id costs only the alert subscription; the login itself continues.
    if (current.uid.empty())
        qWarning() << "CLoginDlg: the login reply names no user; price alerts are not subscribed";
    else
        CWarningMngCenter::GetInstance()->ReqWarning(CHardWareInfo::GetUUID(), current.uid);

    CSensorsDataManager* analytics = CSensorsDataManager::GetInstance();
    // The account type and ids are set before the login event is added, so the event does not
    // precede the identity it belongs to.
    analytics->set_account_type(kindText);
    analytics->set_distinct_id(current.uid);
    analytics->set_trade_id(current.trade_account);
    CSerializeDataToJson properties;
    properties.AddData("login_state", "success");
    properties.AddData("login_method", "phone");
    analytics->AddEvent("login_userid", properties);

    CClickTracking::GetInstance()->SendEvent(
        0, {{QStringLiteral("click_name"), QString::fromStdString(users->GetUserInfo(broker).broker_name)}});
    // Comes last, so the broker is switched and the user's services have been called before
    // whoever opened the dialog learns of the success.
    accept();
}

void CLoginDlg::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the keypad's key. QLineEdit passes Return on to its parent, so this also works
    // while the user is typing in a field.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && CheckInputAvliable())
        OnLoginConfirm();
    // Every key stops here, so Escape does not close the dialog.
}

void CLoginDlg::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // PE_Widget asks the style to draw the style sheet's background and border, which a widget
    // with its own paintEvent has to request itself.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    PopupWnd::paintEvent(event);
}

void CLoginDlg::showEvent(QShowEvent* event)
{
    activateWindow();
    // The constructor already sets this hint, so the branch acts only if it has been removed
    // since.
    if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Focus goes to the dialog rather than to a field, so with remembered values filled in, Return
    // logs in at once.
    setFocus();
    PopupWnd::showEvent(event);
}

void CLoginDlg::changeEvent(QEvent* event)
{
    PopupWnd::changeEvent(event);
}
