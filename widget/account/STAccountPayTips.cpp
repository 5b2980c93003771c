/*
 * Builds a modal popup from data handed to the constructor: a title, one line per remittance row,
 * the notice, the hotline and a login button. The rows and the notice are copied into members
 * first, because InitMLayout reads them from there. Labels that mix server text with styling
 * escape it, the others that show server text are set to plain text. The login button only emits
 * sigStLogin and closes the window; the login itself is up to the receiver.
 */
#include "STAccountPayTips.h"

#include "CDeployCfg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Server texts go into rich text: escaped first, so a record cannot add markup, links or
// pictures.
QString Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

STAccountPayTips::STAccountPayTips(const std::string& notice,
                                   const std::vector<CRspCashInfoST::StCashInfoST>& rows, QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_rows(rows)
    , m_notice(notice)
{
    setTitleWnd(QStringLiteral("盛宝账户入金提示"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    // Created before InitMLayout, which sets its text and places it in the button row.
    m_loginBtn = new QPushButton(this);
    m_loginBtn->setObjectName(QStringLiteral("loginBtn"));
    connect(m_loginBtn, &QPushButton::clicked, this, [this] {
        // The signal goes out while the window is still open; closing it schedules its deletion.
        emit sigStLogin();
        close();
    });
    InitMLayout();
    setObjectName(QStringLiteral("trade_ST_CashIn"));
}

STAccountPayTips::~STAccountPayTips() = default;

void STAccountPayTips::InitMLayout()
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("payTipsContent"));
    // Labels are children of m_content, so they are destroyed with it and need no delete.
    const auto label = [this](const char* name) {
        auto* created = new QLabel(m_content);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    m_titleText = label("titleText");
    m_titleText->setText(QStringLiteral("开户成功，立即入金！"));
    m_nameTitle = label("nametitle");
    m_nameTitle->setText(QStringLiteral("汇款时需填写的账号信息："));

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->setAlignment(Qt::AlignLeft);
    // Each row adds 18 px after itself, the last one too, which separates the rows from the line
    // below. With no rows this layout stays empty.
    for (const CRspCashInfoST::StCashInfoST& row : m_rows) {
        auto* rowLayout = new QHBoxLayout;
        rowLayout->setSpacing(0);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        QLabel* name = label("name");
        name->setTextFormat(Qt::PlainText);
        name->setText(QString::fromStdString(row.label));
        name->setAlignment(Qt::AlignTop);
        QLabel* value = label("value");
        value->setWordWrap(true);
        value->setTextFormat(Qt::RichText);
        // Both texts go into one arg() call, which fills the places in a single pass. With two
        // chained calls, a name containing "%2" would take in the remark.
        value->setText(QStringLiteral("<span style='color:#F7FBFF;'> %1 </span>"
                                      "<span style='color:#868E95;font-size:12px;'> %2 </span>")
                           .arg(Escaped(row.name), Escaped(row.remark)));
        rowLayout->addWidget(name);
        rowLayout->addSpacing(43);
        rowLayout->addWidget(value);
        m_rowsLayout->addLayout(rowLayout);
        m_rowsLayout->addSpacing(18);
    }

    m_tips = label("tips");
    m_tips->setWordWrap(true);
    m_tips->setTextFormat(Qt::RichText);
    // The order matters: escape first, then turn newlines into breaks. The other way round, the
    // break tags would be escaped and shown as text.
    m_tips->setText(QStringLiteral("<p style='line-height:20px;margin:0px;'>%1</p>")
                        .arg(Escaped(m_notice).replace(QLatin1Char('\n'), QLatin1String("<br>"))));
    m_tips2 = label("tips2");
    m_tips2->setTextFormat(Qt::PlainText);
    m_tips2->setText(QStringLiteral("如有疑问，请联系客服：")
                     + QString::fromStdString(CDeployCfg::GetInstance()->GetServiceHotline()));
    m_line = label("line");

    m_loginBtn->setText(QStringLiteral("登录盛宝账户"));
    m_btnLayout = new QHBoxLayout;
    m_btnLayout->addStretch();
    m_btnLayout->addWidget(m_loginBtn);
    m_btnLayout->addStretch();

    m_layout = new QVBoxLayout;
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(30, 24, 0, 21);
    m_layout->setAlignment(Qt::AlignLeft);
    m_layout->addWidget(m_titleText);
    m_layout->addSpacing(24);
    m_layout->addWidget(m_nameTitle);
    m_layout->addSpacing(20);
    m_layout->addLayout(m_rowsLayout);
    m_layout->addWidget(m_line);
    m_layout->addSpacing(15);
    m_layout->addWidget(m_tips);
    m_layout->addSpacing(12);
    m_layout->addWidget(m_tips2);
    m_layout->addSpacing(21);
    m_layout->addLayout(m_btnLayout);
    m_content->setLayout(m_layout);
    addMidWidget(m_content);
}
