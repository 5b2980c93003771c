/*
 * Puts one message into the popup frame of BasePopupWnd and carries the payload unread from the
 * constructor to signal_confirm.
 */
#include "WarningDeleteMsgbox.h"

#include <QLabel>
#include <QVBoxLayout>

WarningDeleteMsgbox::WarningDeleteMsgbox(const QString& payload, const QString& message, QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_payload(payload)
{
    setObjectName(QStringLiteral("WarningDeleteMsgbox"));
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("warningDeleteMiddle"));
    auto* layout = new QVBoxLayout(middle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_msg = new QLabel(message, middle);
    m_msg->setObjectName(QStringLiteral("msg"));
    m_msg->setAlignment(Qt::AlignCenter);
    // Plain text keeps characters such as "<" in the message from being taken as markup.
    m_msg->setTextFormat(Qt::PlainText);
    layout->addWidget(m_msg);
    middle->setMinimumSize(300, 90);
    addMidWidget(middle);
    setTitleWnd(QStringLiteral("温馨提示"));
    setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
    setWindowFlags(windowFlags() | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
}

WarningDeleteMsgbox::~WarningDeleteMsgbox() = default;

void WarningDeleteMsgbox::SltSureBtnClicked()
{
    // The signal goes out before the close, so directly connected slots have finished with the
    // payload by then.
    emit signal_confirm(m_payload);
    close();
}
