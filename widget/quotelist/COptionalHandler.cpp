/*
 * Toggles the shown instrument in the watch list in two steps. SltOptional picks add or delete
 * from the local list, files the instrument in m_pending under the request's address and sends the
 * request. Both reply slots end in OnReply, which finds that instrument again through sender(),
 * reads the shared CRspOptional and changes the local list if the status is 0.
 */
#include "COptionalHandler.h"

#include "CClickTracking.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHkCode.h"
#include "CHttpDataComponent.h"
#include "CInstrumentListCenter.h"
#include "COptionalMngCenter.h"
#include "CReqOptional.h"
#include "CRspOptional.h"
#include "CStyleConfig.h"
#include "CToast.h"
#include "CUserMngCenter.h"
#include "MarketTables.h"
#include "WidgetLog.h"

#include <QtDebug>

#include <cmath>

namespace {

constexpr int kToastSeconds = 2;

} // namespace

COptionalHandler::COptionalHandler(QObject* parent)
    : QObject(parent)
{
    // Queued connections can carry only registered types, and the reply slots take a std::string.
    qRegisterMetaType<std::string>("std::string");
}

COptionalHandler::~COptionalHandler() = default;

QString COptionalHandler::OptionalSymbol(const instrument_key& key)
{
    // An exchange that is not in ExchangeToMarket gives an empty market, so the symbol then ends
    // with the dot.
    const QString market = ExchangeToMarket.value(key.exchange.toUpper());
    return QStringLiteral("%1.%2").arg(CHkCode::ToListCode(key.exchange, key.code), market);
}

void COptionalHandler::SltOptional()
{
    const instrument_key shown = CGlobalVar::GetInstance()->GetInstrument();
    const instrument_key key(shown.exchange, shown.code);
    if (key.code.isEmpty())
        return;
    const std::string token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    const bool remove = CInstrumentListCenter::GetInstance()->HasOptional(key.exchange, key.code);

    CHttpDataComponent& registry = *COptionalMngCenter::GetInstance()->m_component;
    // Both branches are cast to the common base because the conditional needs one type; token and
    // symbols are then filled in alike for either request.
    CReqOptional& request = remove ? static_cast<CReqOptional&>(registry.GetRequest<CReqOptionalDel>())
                                   : static_cast<CReqOptional&>(registry.GetRequest<CReqOptionalAdd>());
    request.token = token;
    request.symbols.push_back(OptionalSymbol(key).toStdString());
    // Has to precede Request(): a reply reported during that call already looks up its instrument
    // here.
    m_pending.insert(&request, key);
    // Connected before sending: every reply, even one reported at once, reaches its slot.
    if (remove)
        connect(&request, &CHttpRequest::SigResponse, this, &COptionalHandler::sltRspDelOptinal);
    else
        connect(&request, &CHttpRequest::SigResponse, this, &COptionalHandler::sltRspAddOptinal);
    request.Request();

    CClickTracking::GetInstance()->SendContractClick(
        {{QStringLiteral("click_module"), remove ? QStringLiteral("删除自选") : QStringLiteral("添加自选")}});
}

void COptionalHandler::sltRspAddOptinal(int /*errorCode*/, std::string /*errorMsg*/)
{
    OnReply(true);
}

void COptionalHandler::sltRspDelOptinal(int /*errorCode*/, std::string /*errorMsg*/)
{
    OnReply(false);
}

void COptionalHandler::OnReply(bool added)
{
    // The transfer's outcome is in the shared response, read while its request reports.
    const auto pending = m_pending.find(sender());
    // A sender without an entry, such as a request whose reply was already handled, changes
    // nothing and shows no toast.
    if (pending == m_pending.end())
        return;
    const instrument_key key = pending.value();
    m_pending.erase(pending);
    const std::shared_ptr<CRspOptional> reply =
        COptionalMngCenter::GetInstance()->m_component->GetResponse<CRspOptional>().lock();
    if (!reply)
        return;

    auto* toast = new CToast;
    toast->move(m_toastPos);
    // The status is compared as a floating-point number: anything closer to 0 than 0.000001 is
    // success, so 0 passes, while 1 takes the failure branch and shows the reply's message.
    if (std::fabs(reply->status) < 1e-6) {
        toast->SetIcon(CStyleConfig::GetInstance()->IconToastSuccess());
        toast->SetText(added ? QStringLiteral("成功添加自选") : QStringLiteral("成功删除自选"));
        // Emitted before the local list changes, so a directly connected slot still finds the list
        // as it was.
        emit CGlobalSignal::GetInstance()->Signal_ChangeOptinal(added);
        CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
        if (added) {
            lists->AddOneOptional(key);
        } else {
            if (lists->GetInstrumentIsTop(key))
                lists->delInstrumentTop(key);
            lists->DelOneOptional(key);
        }
    } else {
        toast->SetIcon(CStyleConfig::GetInstance()->IconToastFail());
        toast->SetText(QStringLiteral("%1").arg(QString::fromStdString(reply->message)));
        qCDebug(lcKestQuoteList) << "-----" << (added ? "sltRspAddOptinal" : "sltRspDelOptinal") << "_err="
                                 << reply->status;
    }
    toast->ShowFor(kToastSeconds);
}
