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

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

} // namespace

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

    QHBoxLayout* idRow = MakeRow("horizontalLayout_4", 6, QMargins(33, 20, 0, 0));
    QLabel* idCaption = MakeLabel(frameLogin, "labelcontent3", QStringLiteral("账户ID:"));
    idCaption->setFixedWidth(75);
    idRow->addWidget(idCaption);
    labelcontent5 = MakeLabel(frameLogin, "labelcontent5");
    labelcontent5->setTextFormat(Qt::PlainText);
    idRow->addWidget(labelcontent5);
    copyBtn = MakeButton(frameLogin, "copyBtn", QStringLiteral("复制"));
    idRow->addWidget(copyBtn);
    idRow->addStretch();
    login->addLayout(idRow);

    QHBoxLayout* mailRow = MakeRow("horizontalLayout_5", 7, QMargins(33, 6, 0, 0));
    QLabel* mailCaption = MakeLabel(frameLogin, "labelcontent4", QStringLiteral("开户邮箱:"));
    mailCaption->setFixedWidth(75);
    mailRow->addWidget(mailCaption);
    labelcontent6 = MakeLabel(frameLogin, "labelcontent6");
    labelcontent6->setTextFormat(Qt::PlainText);
    mailRow->addWidget(labelcontent6);
    mailRow->addStretch();
    login->addLayout(mailRow);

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
    CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetSaxoResetLoginUrl(), "CTradeSTCashInLoin");
    close();
}

void CTradeSTCashInLoin::sltLoginSt()
{
    emit sigLoginSt();
    close();
}

void CTradeSTCashInLoin::sltCopyUserID()
{
    QApplication::clipboard()->setText(m_ui->labelcontent5->text());
}
