/*
 * Builds a modal-style tip with an explanation, an optional check box and two buttons, and
 * remembers which button ended it. The caller reads that through WasCancelled after the window has
 * closed.
 */
#include "CGoodTillCancelTipWnd.h"

#include "CGlobalSignal.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

CGoodTillCancelTipWnd::CGoodTillCancelTipWnd(bool showNoRemind, QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_explain(new QLabel(QStringLiteral("【撤单前有效】订单在成交或撤单前，会一直处于“排队中”状态，不会在当日交易所关闭后自动撤单。")))
    , m_noRemind(new QCheckBox(QStringLiteral("不再提醒")))
{
    setObjectName(QStringLiteral("CGoodTillCancelTipWnd"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setTitleWnd(QStringLiteral("确认选择【撤单前有效】"));
    setBtnText({QStringLiteral("继续"), QStringLiteral("取消")});

    m_explain->setObjectName(QStringLiteral("explain"));
    m_explain->setWordWrap(true);
    m_noRemind->setObjectName(QStringLiteral("noRemind"));
    m_noRemind->setVisible(showNoRemind);
    auto* layout = new QVBoxLayout(getMidWidget());
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(8);
    layout->addWidget(m_explain);
    layout->addWidget(m_noRemind);
    setFixedSize(340, 219);

    // The clicked signal is sent for the customer's own clicks and not for setChecked, so setting
    // the box from code would tell the panels nothing.
    connect(m_noRemind, &QCheckBox::clicked, CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeGTCNoRemind);
}

CGoodTillCancelTipWnd::~CGoodTillCancelTipWnd() = default;

void CGoodTillCancelTipWnd::SltSureBtnClicked()
{
    // Written on both paths, so a window shown twice does not keep the answer of its first run,
    // and before accept(), so the answer stands once the caller goes on.
    m_cancelled = false;
    accept();
}

void CGoodTillCancelTipWnd::SltCancelBtnClicked()
{
    m_cancelled = true;
    reject();
}
