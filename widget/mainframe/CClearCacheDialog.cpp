/*
 * Fills the popup base's middle area with a question and, on confirmation, asks the quote data
 * center to clear its cache. The outcome is only logged, not shown to the user.
 */
#include "CClearCacheDialog.h"

#include "CQuoteCenterAPI.h"
#include "VornQtQuoteDataCenter.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtDebug>

CClearCacheDialog::CClearCacheDialog(QWidget* parent)
    : BasePopupWnd(parent, true)
{
    setObjectName(QStringLiteral("CClearCacheDialog"));
    // Adds to the flags the base has set instead of replacing them.
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("清除本地缓存"));
    setBtnText({QStringLiteral("确定")});
    QWidget* middle = getMidWidget();
    auto* label = new QLabel(QStringLiteral("确定清除本地缓存并拉取最新数据？"), middle);
    label->setObjectName(QStringLiteral("clearCache"));
    // Label and layout belong to the middle widget and are deleted with it, so the destructor has
    // nothing to free.
    m_layout = new QVBoxLayout(middle);
    m_layout->setContentsMargins(25, 50, 25, 50);
    m_layout->setSpacing(0);
    m_layout->addWidget(label);
}

CClearCacheDialog::~CClearCacheDialog() = default;

void CClearCacheDialog::SltSureBtnClicked()
{
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    if (!center)
        qWarning("CClearCacheDialog: the quote data center is not running; nothing cleared");
    else if (!center->ClearLocalDisckCache())
        qWarning("CClearCacheDialog: the local history cache could not be cleared");
    // Reached in all three cases: no center, a failed clearing and a successful one.
    close();
}
