/*
 * Shows the summary of an IPO application and sends it to the trade back end. SetConfirmInfo keeps
 * the data and fills the labels, and SubmitApplication later builds the request from that kept
 * copy, so it has to be called first. The answer comes back through sltShowAlert, which reads the
 * reply from the same HTTP component, shows a toast and emits SigClose. m_busy spans the time from
 * sending to answer and is mirrored outside by SigBusy.
 */
#include "CSubscribeConfirmWindow.h"

#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqIPOAdd.h"
#include "CRspIPOAdd.h"
#include "CTradeStep.h"
#include "CUserMngCenter.h"
#include "LocaleNumber.h"
#include "RecordToast.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Both rows are positions in m_captions and m_values, so they have to follow the order of the
// texts in the constructor.
constexpr int kFinancedRow = 4;
constexpr int kInterestRow = 5;

} // namespace

CSubscribeConfirmWindow::CSubscribeConfirmWindow(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(5);
    columns->setContentsMargins(30, 25, 30, 30);
    outer->addLayout(columns);
    auto* captions = new QVBoxLayout;
    auto* values = new QVBoxLayout;
    columns->addLayout(captions);
    columns->addLayout(values, 1);
    const QStringList texts = {QStringLiteral("方　　式："), QStringLiteral("价　　格："), QStringLiteral("数　　量："),
                               QStringLiteral("需购买力："), QStringLiteral("融资金额："),
                               QStringLiteral("预计融资利息：")};
    for (const QString& text : texts) {
        auto* caption = new QLabel(text, this);
        caption->setObjectName(QStringLiteral("nameLbe"));
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("valueLbe"));
        value->setTextFormat(Qt::PlainText);
        captions->addWidget(caption);
        values->addWidget(value);
        m_captions << caption;
        m_values << value;
    }
}

void CSubscribeConfirmWindow::SetConfirmInfo(const SubscribeConfirmInfo& info)
{
    m_info = info;
    const QString& ccy = info.currency;
    m_values[0]->setText(GetMapValue(SubscribeMethodText, info.method));
    m_values[1]->setText(QStringLiteral("%1%2").arg(info.price, ccy));
    m_values[2]->setText(QStringLiteral("%1股(%2%3)")
                             .arg(FormatLocaleNumber(info.quantity, 0), FormatLocaleNumber(info.amount, 2), ccy));
    m_values[3]->setText(QStringLiteral("%1%2").arg(FormatLocaleNumber(info.requiredPower, 2), ccy));
    m_values[kFinancedRow]->setText(QStringLiteral("%1%2").arg(FormatLocaleNumber(info.financingAmount, 2), ccy));
    m_values[kInterestRow]->setText(QStringLiteral("%1%2").arg(FormatLocaleNumber(info.estimatedInterest, 2), ccy));
    // The two financing rows show for method 1 and hide for method 0; another method leaves them
    // as they were.
    if (info.method == 0 || info.method == 1) {
        for (int row : {kFinancedRow, kInterestRow}) {
            m_captions[row]->setVisible(info.method == 1);
            m_values[row]->setVisible(info.method == 1);
        }
    }
}

void CSubscribeConfirmWindow::SubmitApplication()
{
    if (m_busy)
        return;
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqIPOAdd>();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
    request.exchange = m_info.exchange;
    request.symbol = m_info.symbol;
    // Text that is not a base-10 integer gives a quantity of 0.
    request.qty = m_info.quantity.toInt(nullptr, 10);
    // Only a whole number is sent as the ratio: "60" goes out as 60, while "62.5" or an empty text
    // goes out as 0.
    bool whole = false;
    const int ratio = m_info.loanRatio.trimmed().toInt(&whole, 10);
    request.loan_ratio = whole ? ratio : 0;
    // The connection is unique, so submitting again through the same request object does not make
    // one answer run the slot twice.
    connect(&request, &CHttpRequest::SigResponse, this, &CSubscribeConfirmWindow::sltShowAlert,
            Qt::UniqueConnection);
    // Set before Request(), so that an answer delivered during that call would clear the flag and
    // not be overruled afterwards.
    m_busy = true;
    emit SigBusy(true);
    request.Request();
}

void CSubscribeConfirmWindow::sltShowAlert(int, std::string)
{
    // Cleared before the reply is looked at, so that a missing reply still leaves the window ready
    // to submit again.
    m_busy = false;
    emit SigBusy(false);
    const std::shared_ptr<CRspIPOAdd> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspIPOAdd>().lock();
    if (!reply)
        return;
    ShowRecordToast(window(), reply->Accepted(), QString::fromStdString(reply->message),
                       QStringLiteral("ipo_result"));
    // The offer list under it shows the offer applied for.
    if (reply->Accepted())
        CTradeStep::GetInstance()->RefreshCurStep();
    // Sent for a refused application as well; only the refresh above depends on acceptance.
    emit SigClose();
}
