/*
 * Turns the instruments on show into quote requests, and their replies into signals for the rows.
 * An instrument gets one request object, created on first use, kept in m_requests after a cancel
 * and used again; m_subscribed tells which instruments are wanted now. Replies arrive in the On...
 * slots, which name the row through KeyOfReply and emit texts with a colour. Apart from this, each
 * followed group has a status request of its own, whose instrument can change while the object
 * stays.
 */
#include "QuoteHandler.h"

#include "CGlobalVar.h"
#include "CMarketStatusObj.h"
#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "KestConfig.h"
#include "QuoteShowInfo.h"

namespace {

const QLatin1String kDelayPrefix("DELAY_");

// Replies name the instrument as it was asked for; rows know it without the delay prefix.
instrument_key KeyOfReply(const VornQtQuoteDataCenterCommonInfo& common)
{
    // "DELAY_NYSE" becomes "NYSE"; an exchange without the prefix passes unchanged.
    QString exchange = QString::fromStdString(common.exchange);
    if (exchange.startsWith(kDelayPrefix))
        exchange = exchange.mid(kDelayPrefix.size());
    return instrument_key(exchange, QString::fromStdString(common.code));
}

} // namespace

QuoteHandler::QuoteHandler() = default;

QuoteHandler::~QuoteHandler()
{
    // Objects from the factory go back through the factory, after a cancel; the status requests
    // were made with new, so they are deleted directly.
    for (CRequestObj* request : qAsConst(m_requests)) {
        request->CancelRequest();
        CQuoteFactory::DestroyObj(request);
    }
    for (const GroupStatus& status : qAsConst(m_groupStatus))
        delete status.request;
}

void QuoteHandler::FollowGroupStatus(Market::EMarketType group, const instrument_key& key)
{
    GroupStatus& status = m_groupStatus[group];
    // Built from exchange and code alone, as KeyOfReply builds its keys, so that the two can be
    // compared when an answer comes. The exchange has to be given without the delay prefix, since
    // KeyOfReply strips it from the answer.
    const instrument_key plain(key.exchange, key.code);
    if (status.request && status.key == plain)
        return;
    status.key = plain;
    // One object and one connection per group: a change of instrument replaces the key, and the
    // slot reads the key current at the time of the answer.
    if (!status.request) {
        status.request = new CMarketStatusObj;
        connect(status.request, &CRequestObj::quote_signal_status, this,
                [this, group](CInstrumentStatusShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common) {
                    // A late answer for the instrument followed before is not this group's.
                    if (!info || KeyOfReply(common) != m_groupStatus.value(group).key)
                        return;
                    emit sigGroupStatus(group, info->m_strStatus);
                    // The US phase of the rows comes with the US market's state.
                    if (group == Market::OPTIONAL_US)
                        CGlobalVar::GetInstance()->setFieldDishState(info->m_eBidding);
                });
    }
    // The placeholder goes out before the request, so that it can't overwrite an answer that comes
    // at once.
    emit sigGroupStatus(group, QStringLiteral("--"));
    status.request->Request(plain.exchange, plain.code);
}

void QuoteHandler::SubscribeQuoteSet(QSet<instrument_key>& keys, int index)
{
    // With {A, B} subscribed and {B, C} wanted, an unchanged index requests only C, while a new
    // index requests B again as well. Either way A is cancelled and {B, C} remains.
    if (index == m_lastIndex) {
        for (const instrument_key& key : qAsConst(keys))
            if (!m_subscribed.contains(key))
                RequestQuote(key);
    } else {
        m_lastIndex = index;
        for (const instrument_key& key : qAsConst(keys))
            RequestQuote(key);
    }
    // A set of its own, so that taking keys out of m_subscribed does not disturb the loop over it.
    QSet<instrument_key> left = m_subscribed - keys;
    UnsubscribeQuoteSet(left);
    m_subscribed = keys;
}

void QuoteHandler::UnsubscribeQuoteAll()
{
    for (const instrument_key& key : qAsConst(m_subscribed))
        CancelQuote(key);
    // m_lastIndex stays as it is, but with this set empty the next SubscribeQuoteSet requests all
    // its keys under any index.
    m_subscribed.clear();
}

void QuoteHandler::UnsubscribeQuoteSet(QSet<instrument_key>& keys)
{
    for (const instrument_key& key : qAsConst(keys)) {
        CancelQuote(key);
        m_subscribed.remove(key);
    }
}

void QuoteHandler::SubscribeQuote(instrument_key key)
{
    if (m_subscribed.contains(key))
        return;
    RequestQuote(key);
    m_subscribed.insert(key);
}

void QuoteHandler::UnsubscribeQuote(instrument_key key)
{
    if (!m_subscribed.contains(key))
        return;
    CancelQuote(key);
    m_subscribed.remove(key);
}

void QuoteHandler::RequestQuote(const instrument_key& key)
{
    CRequestObj* request = m_requests.value(key);
    if (!request) {
        request = CQuoteFactory::CreateObj(REQUEST_STOCK_DETAIL_LIST);
        if (!request)
            return;
        m_requests.insert(key, request);
        // Connected only at creation: connecting again on reuse would deliver each reply more than
        // once.
        connect(request, &CRequestObj::quote_signal_static, this, &QuoteHandler::OnStatic);
        connect(request, &CRequestObj::quote_signal_dyna, this, &QuoteHandler::OnDyna);
        connect(request, &CRequestObj::quote_signal_postdyna, this, &QuoteHandler::OnPostDyna);
        connect(request, &CRequestObj::quote_signal_predyna, this, &QuoteHandler::OnPreDyna);
    }
    request->Request(key.exchange, key.code);
}

void QuoteHandler::CancelQuote(const instrument_key& key)
{
    if (CRequestObj* request = m_requests.value(key))
        request->CancelRequest();
}

void QuoteHandler::OnStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info)
        return;
    const tagQuoteShowInfo& name = info->m_items[CStaticShowInfo::NAME];
    emit sigItemName(KeyOfReply(common), name.text, name.color);
}

void QuoteHandler::OnDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    EmitValue(info, common, &QuoteHandler::sigItemValue);
}

void QuoteHandler::OnPreDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    EmitValue(info, common, &QuoteHandler::sigItemPreValue);
}

void QuoteHandler::OnPostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    EmitValue(info, common, &QuoteHandler::sigItemPostValue);
}

// The caller picks the signal for the trading phase; the three value signals share this parameter
// list. One colour, that of the change percent, goes with all three texts.
void QuoteHandler::EmitValue(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common,
                             void (QuoteHandler::*signal)(instrument_key, QString, QString, QString, QColor))
{
    if (!info)
        return;
    const tagQuoteShowInfo& percent = info->m_items[CDynaShowInfo::CHANGE_PERCENT];
    // Colour index 0 takes the configured up colour and 1 the down colour; with another index the
    // item's own colour stays.
    QColor color = percent.color;
    if (percent.colorIndex == 0)
        color = KestConfig::getInstance()->getColor(COLOR_UP);
    else if (percent.colorIndex == 1)
        color = KestConfig::getInstance()->getColor(COLOR_DOWN);
    emit(this->*signal)(KeyOfReply(common), info->m_items[CDynaShowInfo::LAST_PRICE].text,
                        info->m_items[CDynaShowInfo::CHANGE].text, percent.text, color);
}
