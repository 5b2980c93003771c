/*
 * Shows or hides a one-line strip according to the stock details reported by a single request
 * object. The constructor builds the row, hides it and subscribes; after that, each report sets
 * both the text and the visibility. With neither a given source nor a quote API, no report arrives
 * and the strip stays hidden.
 */
#include "CQuoteNoticeWnd.h"

#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "QuoteShowInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CQuoteNoticeWnd::CQuoteNoticeWnd(QWidget* parent, CRequestObj* source)
    : QWidget(parent)
    , m_layout(new QHBoxLayout)
    , m_icon(new QPushButton(this))
    , m_notice(new QLabel(this))
{
    setObjectName(QStringLiteral("CQuoteNoticeWnd"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout->setContentsMargins(10, 5, 10, 5);
    m_layout->setSpacing(5);
    m_icon->setObjectName(QStringLiteral("iconBtn"));
    m_icon->setFocusPolicy(Qt::NoFocus);
    m_notice->setObjectName(QStringLiteral("notice"));
    // The back end's text, never markup.
    m_notice->setTextFormat(Qt::PlainText);
    m_layout->addWidget(m_icon);
    m_layout->addWidget(m_notice, 1);
    setLayout(m_layout);
    // Hidden explicitly, so that showing the parent does not bring up an empty strip before the
    // first report.
    hide();

    if (!source) {
        if (CQuoteCenterAPI* api = GetQuoteAPI())
            source = api->GetHandicapObj();
    }
    if (source) {
        // Registered by name so that the signal can also be delivered through a queued connection.
        qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
        connect(source, &CRequestObj::quote_signal_stock_detail, this, &CQuoteNoticeWnd::sltStockDetail);
    }
}

CQuoteNoticeWnd::~CQuoteNoticeWnd() = default;

void CQuoteNoticeWnd::sltStockDetail(CStockShowInfo* pShowInfo, const VornQtQuoteDataCenterCommonInfo&)
{
    if (!pShowInfo || pShowInfo->m_detail.quote_notice.empty()) {
        hide();
        return;
    }
    m_notice->setText(QStringLiteral("%1").arg(QString::fromStdString(pShowInfo->m_detail.quote_notice.front())));
    show();
}
