/*
 * Builds a fixed-size prompt whose layout and buttons the mode settles once, at construction. The
 * caller then fills in the text with setText, and the confirming button ends in SltSureBtnClicked,
 * which reports a yes where the mode asks a question and closes the prompt.
 */
#include "TradeOrderPromptWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TradeOrderPromptWnd::TradeOrderPromptWnd(int mode, QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_mode(mode)
    , m_title(new QLabel(QStringLiteral("下单失败")))
    , m_content(new QLabel)
    , m_vLayout(new QVBoxLayout)
    , m_hLayout(new QHBoxLayout)
{
    setObjectName(QStringLiteral("TradeOrderPromptWnd"));
    setModal(true);
    m_title->setObjectName(QStringLiteral("title"));
    m_content->setObjectName(QStringLiteral("content"));
    // Set before any text arrives, so a message holding characters such as < or & is shown as
    // written and never read as markup.
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);
    if (m_mode == 0) {
        m_vLayout->setContentsMargins(56, 43, 56, 43);
        m_hLayout->addStretch();
        m_hLayout->addWidget(m_title);
        m_hLayout->addStretch();
        m_vLayout->addLayout(m_hLayout);
        m_vLayout->addWidget(m_content);
        setBtnText({QStringLiteral("确定")});
    } else {
        delete m_hLayout; // only the heading of mode 0 needs it
        m_hLayout = nullptr;
        m_vLayout->setContentsMargins(56, 70, 56, 70);
        m_vLayout->addWidget(m_content);
        setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
    }
    getMidWidget()->setLayout(m_vLayout);
    if (m_mode != 0) {
        m_title->setParent(getMidWidget()); // owned, never shown
        m_title->hide();
    }
    setFixedSize(340, 243);
}

TradeOrderPromptWnd::~TradeOrderPromptWnd() = default;

void TradeOrderPromptWnd::setText(QString text)
{
    m_content->setText(text);
}

QString TradeOrderPromptWnd::Text() const
{
    return m_content->text();
}

void TradeOrderPromptWnd::SltSureBtnClicked()
{
    // Any mode other than 1 closes without a signal, so a panel that connects sigOk hears only
    // from a question.
    if (m_mode == 1)
        emit sigOk();
    close();
}
