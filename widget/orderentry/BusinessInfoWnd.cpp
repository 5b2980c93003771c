/*
 * Builds a fixed-size modal popup with one centred label and a single 确定 button; the two
 * subclasses only pass their parent on.
 */
#include "BusinessInfoWnd.h"

#include <QHBoxLayout>
#include <QLabel>

BusinessInfoWnd::BusinessInfoWnd(QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_middContent(new QLabel)
    , m_layout(new QHBoxLayout)
{
    setTitleWnd(QStringLiteral("开通沪深港业务"));
    setModal(true);
    // The label gets no text here, so this name is what a style rule needs to reach it.
    m_middContent->setObjectName(QStringLiteral("middContent"));
    m_layout->addStretch();
    m_layout->addWidget(m_middContent);
    m_layout->addStretch();
    getMidWidget()->setLayout(m_layout);
    setBtnText({QStringLiteral("确定")});
    setFixedSize(340, 243);
}

BusinessGlobalWnd::BusinessGlobalWnd(QWidget* parent) : BusinessInfoWnd(parent) {}

BusinessHkWnd::BusinessHkWnd(QWidget* parent) : BusinessInfoWnd(parent) {}
