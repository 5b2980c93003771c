/*
 * Shows one sentence between two horizontal lines and rebuilds it whenever another currency is
 * set.
 */
#include "CBottomWnd.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

CBottomWnd::CBottomWnd(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 30, 0, 30);
    layout->setSpacing(10);
    // Makes a new frame on each call, since one widget can take only one place in the layout.
    auto line = [this] {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("horLine"));
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    };
    m_text = new QLabel(QStringLiteral("以上费用均按港元计算"), this);
    m_text->setObjectName(QStringLiteral("txt"));
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(line());
    layout->addWidget(m_text);
    layout->addWidget(line());
}

CBottomWnd::~CBottomWnd() = default;

void CBottomWnd::setCurrency(const QString& ccy)
{
    // With 美元 the text becomes 以上费用均按美元计算; an empty currency leaves the sentence without one.
    m_text->setText(QStringLiteral("以上费用均按%1计算").arg(ccy));
}
