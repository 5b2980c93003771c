/*
 * Builds a popup of fixed height from an image label over a line of text, both centred in its
 * middle widget.
 */
#include "FinancingMobileQrCode.h"

#include <QLabel>
#include <QVBoxLayout>

FinancingMobileQrCode::FinancingMobileQrCode(QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_qrImage(new QLabel)
    , m_text(new QLabel(QStringLiteral("请扫描二维码下载app进行融资")))
{
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("开通融资业务"));
    m_qrImage->setObjectName(QStringLiteral("qrimg"));
    m_text->setObjectName(QStringLiteral("strlabel"));

    auto* layout = new QVBoxLayout(getMidWidget());
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(15);
    // Adding the labels, created without a parent, makes the middle widget their owner.
    layout->addWidget(m_qrImage, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    // Taken last, so that the hint can count both labels.
    setFixedHeight(sizeHint().height());
}
