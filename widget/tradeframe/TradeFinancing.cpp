/*
 * Builds a small prompt of one text line above one button. A click on the button goes to
 * onOpenFinancing, which creates the QR-code popup with this widget as its parent and hands it to
 * the modal helper.
 */
#include "TradeFinancing.h"

#include "FinancingMobileQrCode.h"
#include "NoticeSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TradeFinancing::TradeFinancing(QWidget* parent)
    : QWidget(parent)
    , m_mainText(new QLabel(this))
    , m_openButton(new QPushButton(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TradeFinancing"));
    setWindowTitle(QCoreApplication::translate("TradeFinancing", "Form"));
    resize(230, 227);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 15, 0, 10);
    layout->setSpacing(10);

    m_mainText->setObjectName(QStringLiteral("MainText"));
    m_mainText->setText(QCoreApplication::translate("TradeFinancing", "开通融资业务，提高购买力"));
    m_openButton->setObjectName(QStringLiteral("OpenButton"));
    m_openButton->setCursor(Qt::PointingHandCursor);
    // The alignment keeps both widgets at their preferred size, centred; without it the layout
    // would stretch them across the full width, as the side margins are 0.
    layout->addWidget(m_mainText, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(m_openButton, 0, Qt::AlignHCenter | Qt::AlignTop);

    connect(m_openButton, &QPushButton::clicked, this, &TradeFinancing::onOpenFinancing);
}

void TradeFinancing::onOpenFinancing()
{
    // A popup of the prompt, which goes with the trade window.
    KestNotice::ShowModal(new FinancingMobileQrCode(this));
}
