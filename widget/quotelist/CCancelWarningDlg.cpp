/*
 * Builds a two-button confirmation popup on BasePopupWnd and turns its confirm click into
 * SigSubmitWarning.
 */
#include "CCancelWarningDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CCancelWarningDlg::CCancelWarningDlg(QWidget* parent)
    : BasePopupWnd(parent, true)
{
    setObjectName(QStringLiteral("CCancelWarningDlg"));
    setTitleWnd(QStringLiteral("温馨提示"));
    setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
    QWidget* middle = getMidWidget();
    m_message = new QLabel(QStringLiteral("设置有修改，是否保存？"), middle);
    m_message->setObjectName(QStringLiteral("content"));
    // Constructing the layout on the middle widget installs it there, so no setLayout call follows
    // and Qt deletes the layout and the label with that widget.
    m_layout = new QVBoxLayout(middle);
    m_layout->setContentsMargins(60, 50, 60, 50);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_message);
}

CCancelWarningDlg::~CCancelWarningDlg() = default;

void CCancelWarningDlg::SltSureBtnClicked()
{
    emit SigSubmitWarning();
}
