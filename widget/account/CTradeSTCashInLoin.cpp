/*
 * Builds the two-step login guide and connects its three buttons. The helpers make named widgets
 * and rows, setupUi puts them together inside the popup's middle widget, and the constructor
 * connects the buttons afterwards. The account ID and e-mail arrive later through the setters and
 * live only in their labels, which is also where the copy button reads the ID. Setting the
 * password opens a web page and keeps the popup; choosing to log in emits a signal and closes it.
 */
#include "CTradeSTCashInLoin.h"

#include "CUrlCfg.h"
#include "CWebLink.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name is what a style sheet or findChild can address, so renaming a label here can
// change its look.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A negative spacing leaves the style's default in place; zero or more is set as given. The row
// has no parent yet, so the caller must add it to a layout, which then owns it.
QHBoxLayout* MakeRow(const char* name, int spacing, const QMargins& margins)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    if (spacing >= 0)
        row->setSpacing(spacing);
    row->setContentsMargins(margins);
    return row;
}

// A step number in its 24 px circle.
QLabel* MakeStepNumber(QWidget* parent, const char* name, const QString& number)
{
    QLabel* label = MakeLabel(parent, name, number);
    label->setFixedSize(24, 24);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The caller adds the frame to a layout; its parent already owns it.
QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

} // namespace

// Fills the struct's pointers, which are null before this runs. The struct owns none of the
// widgets: they belong to their Qt parents and go with the form. It installs a layout on the form,
// so the form must not have one yet.
void Ui::TradeSTCashInLoin::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("TradeSTCashInLoin"));
    auto* outer = new QVBoxLayout(form);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(30, 25, 30, 30);

    frameLogin = MakeFrame(form, "frameLogin");
    auto* login = new QVBoxLayout(frameLogin);
    login->setObjectName(QStringLiteral("verticalLayout_2"));
    login->setSpacing(0);
    login->setContentsMargins(0, 0, 0, 30);
    login->addWidget(MakeLabel(frameLogin, "labelcontent8", QStringLiteral("登录账户之前，请完成以下两步:")));

    QHBoxLayout* step1 = MakeRow("horizontalLayout_3", -1, QMargins(0, 25, 0, 0));
    step1->addWidget(MakeStepNumber(frameLogin, "labelNum1", QStringLiteral("1")));
    step1->addSpacing(9);
    step1->addWidget(MakeLabel(frameLogin, "labelcontent1", QStringLiteral("设置密码")));
    step1->addWidget(MakeLabel(frameLogin, "labelcontent7", QStringLiteral("(若已经设置，请直接登录)")));
    step1->addStretch();
    login->addLayout(step1);

    // A 75 px caption and its value, the account ID's row with its copy button.
    const auto addValueRow = [&](const char* rowName, int spacing, int top, const char* captionName,
                                 const QString& caption, const char* valueName, QPushButton* button) {
        // The value starts 33 + 75 + spacing pixels from the frame's left edge: 114 for the
        // account ID (spacing 6) and 115 for the e-mail (spacing 7).
        QHBoxLayout* row = MakeRow(rowName, spacing, QMargins(33, top, 0, 0));
        QLabel* captionLabel = MakeLabel(frameLogin, captionName, caption);
        captionLabel->setFixedWidth(75);
        row->addWidget(captionLabel);
        QLabel* value = MakeLabel(frameLogin, valueName);
        // The value comes from outside, so markup in it is shown as typed and not rendered.
        value->setTextFormat(Qt::PlainText);
        row->addWidget(value);
        if (button)
            row->addWidget(button);
        row->addStretch();
        login->addLayout(row);
        // The empty value label goes back to the caller, which keeps it for setUserID or setEmail
        // to fill.
        return value;
    };
    // Made before the row because addValueRow places it right after the value; the e-mail row
    // passes null and gets no button.
    copyBtn = MakeButton(frameLogin, "copyBtn", QStringLiteral("复制"));
    labelcontent5 = addValueRow("horizontalLayout_4", 6, 20, "labelcontent3", QStringLiteral("账户ID:"), "labelcontent5",
                                copyBtn);
    labelcontent6 = addValueRow("horizontalLayout_5", 7, 6, "labelcontent4", QStringLiteral("开户邮箱:"), "labelcontent6",
                                nullptr);

    // A stretch on both sides keeps the button centred at its own width.
    QHBoxLayout* setRow = MakeRow("horizontalLayout_6", -1, QMargins(0, 30, 0, 0));
    setBtn = MakeButton(frameLogin, "setBtn", QStringLiteral("设置密码"));
    setRow->addStretch();
    setRow->addWidget(setBtn);
    setRow->addStretch();
    login->addLayout(setRow);
    outer->addWidget(frameLogin);

    frameSet = MakeFrame(form, "frameSet");
    auto* set = new QVBoxLayout(frameSet);
    set->setObjectName(QStringLiteral("verticalLayout"));
    set->setSpacing(0);
    set->setContentsMargins(0, 30, 0, 0);
    QHBoxLayout* step2 = MakeRow("horizontalLayout", 15, QMargins());
    step2->addWidget(MakeStepNumber(frameSet, "labelNum2", QStringLiteral("2")));
    step2->addWidget(MakeLabel(frameSet, "labelcontent2", QStringLiteral("登录盛宝账户")));
    set->addLayout(step2);
    QHBoxLayout* loginRow = MakeRow("horizontalLayout_2", -1, QMargins(0, 30, 0, 0));
    loginBtn = MakeButton(frameSet, "loginBtn", QStringLiteral("登录账户"));
    loginRow->addStretch();
    loginRow->addWidget(loginBtn);
    loginRow->addStretch();
    set->addLayout(loginRow);
    outer->addWidget(frameSet);
}

CTradeSTCashInLoin::CTradeSTCashInLoin(QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_ui(std::make_unique<Ui::TradeSTCashInLoin>())
{
    // Must come before the connects below, which need the buttons to exist.
    m_ui->setupUi(getMidWidget());
    setTitleWnd(QStringLiteral("盛宝账户"));
    setModal(true);
    setFixedSize(363, 464);
    connect(m_ui->setBtn, &QPushButton::clicked, this, &CTradeSTCashInLoin::sltSetPassWord);
    connect(m_ui->loginBtn, &QPushButton::clicked, this, &CTradeSTCashInLoin::sltLoginSt);
    connect(m_ui->copyBtn, &QPushButton::clicked, this, &CTradeSTCashInLoin::sltCopyUserID);
}

CTradeSTCashInLoin::~CTradeSTCashInLoin() = default;

void CTradeSTCashInLoin::setUserID(const QString& id)
{
    if (!id.isEmpty())
        m_ui->labelcontent5->setText(id);
}

void CTradeSTCashInLoin::setEmail(const QString& email)
{
    if (!email.isEmpty())
        m_ui->labelcontent6->setText(email);
}

void CTradeSTCashInLoin::sltSetPassWord()
{
    // The steps stay open: the login is the next step once the password is set.
    CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetSaxoResetLoginUrl(), "CTradeSTCashInLoin");
}

void CTradeSTCashInLoin::sltLoginSt()
{
    // Emitted before closing, so directly connected receivers run while the popup is still open.
    emit sigLoginSt();
    close();
}

void CTradeSTCashInLoin::sltCopyUserID()
{
    // Copies the label's text, which is the last non-empty ID given to setUserID.
    QApplication::clipboard()->setText(m_ui->labelcontent5->text());
}
