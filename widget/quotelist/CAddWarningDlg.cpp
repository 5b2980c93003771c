/*
 * Joins a quote header and a condition editor in one popup and feeds both from a single quote
 * request. The constructor wires the request's static, statistics and dynamic records to the two
 * parts; SetInstrument then starts the flow. Confirming and closing are both passed to the editor,
 * which holds the alert logic, while this class decides when the window goes.
 */
#include "CAddWarningDlg.h"

#include "CHkCode.h"
#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "CWarningBaseInfo.h"
#include "CWarningDetailInfo.h"

#include <QVBoxLayout>

CAddWarningDlg::CAddWarningDlg(QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_layout(new QVBoxLayout)
    , m_middle(new QWidget(this))
    , m_baseInfo(new CWarningBaseInfo(m_middle))
    , m_detailInfo(new CWarningDetailInfo(m_middle))
{
    setObjectName(QStringLiteral("CAddWarningDlg"));
    m_middle->setObjectName(QStringLiteral("warningMiddle"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_baseInfo);
    m_layout->addWidget(m_detailInfo);
    m_middle->setLayout(m_layout);
    addMidWidget(m_middle);
    setTitleWnd(QStringLiteral("预警设置"));
    setBtnText({QStringLiteral("确定"), QStringLiteral("取消")});
    setWindowFlags(windowFlags() | Qt::Tool);

    // Without a request object the dialog still opens and can be edited; it just receives no live
    // quotes.
    m_request = CQuoteFactory::CreateObj(REQUEST_RAISE_LIST);
    if (m_request) {
        // The record pointers are passed straight on within the slot and not kept here. With the
        // dialog as context object, Qt drops the connections when it is destroyed.
        connect(m_request, &CRequestObj::quote_signal_static, this,
                [this](CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo&) {
                    m_baseInfo->UpdateStatic(info);
                    m_detailInfo->UpdateStatic(info);
                });
        connect(m_request, &CRequestObj::quote_signal_statistics, this,
                [this](CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo&) {
                    m_detailInfo->UpdateStatistics(info);
                });
        connect(m_request, &CRequestObj::quote_signal_dyna, this,
                [this](CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo&) {
                    m_baseInfo->UpdateDyna(info);
                    m_detailInfo->UpdateLastPrice(info);
                });
    }
    connect(m_detailInfo, &CWarningDetailInfo::SigClose, this, &QWidget::close);
}

CAddWarningDlg::~CAddWarningDlg()
{
    CQuoteFactory::DestroyObj(m_request);
}

void CAddWarningDlg::SetInstrument(const instrument_key& key)
{
    // The key is kept and given to the editor unconverted; only the request uses the quote code.
    // Instrument() therefore still returns "00700" if that was set.
    m_key = key;
    m_detailInfo->SetInstrument(key);
    // The quote server knows a Hong Kong stock by its four-digit code.
    if (m_request)
        m_request->Request(key.exchange, CHkCode::ToQuoteCode(key.exchange, key.code));
}

void CAddWarningDlg::SltSureBtnClicked()
{
    // A false result from the editor keeps the dialog open with its input intact.
    if (m_detailInfo->OnSure())
        close();
}

void CAddWarningDlg::CloseParent()
{
    // The editor gets its turn before the window closes. No result is taken from it, so the close
    // follows in either case.
    m_detailInfo->OnClose();
    close();
}
