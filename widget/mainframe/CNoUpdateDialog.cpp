/*
 * Builds a fixed two-line notice with one button; the installed version is read once, when the
 * dialog is constructed.
 */
#include "CNoUpdateDialog.h"

#include "CGetKestorInfo.h"

#include <QLabel>
#include <QVBoxLayout>

CNoUpdateDialog::CNoUpdateDialog(QWidget* parent)
    : BasePopupWnd(parent, true)
{
    setObjectName(QStringLiteral("CNoUpdateDialog"));
    // Adding to the current flags keeps those already set; passing Qt::Tool alone would drop them.
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("软件更新"));
    setBtnText({QStringLiteral("确定")});

    QWidget* middle = getMidWidget();
    auto* first = new QLabel(QStringLiteral("没有发现新版本！"), middle);
    // Both labels share this object name, so one style sheet rule can match both.
    first->setObjectName(QStringLiteral("content"));
    auto* second = new QLabel(QStringLiteral("当前版本已是最新版 %1，无需更新。")
                                  .arg(QString::fromStdString(CGetKestorInfo::GetInstance()->Getm_version())),
                              middle);
    second->setObjectName(QStringLiteral("content"));
    m_layout = new QVBoxLayout(middle);
    m_layout->setContentsMargins(30, 50, 30, 50);
    m_layout->setSpacing(10);
    m_layout->addWidget(first);
    m_layout->addWidget(second);
}

CNoUpdateDialog::~CNoUpdateDialog() = default;
