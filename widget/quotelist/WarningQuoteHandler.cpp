/*
 * Keeps the listed instruments under their list keys and derives the request keys whenever it has
 * to decide which quotes start or end. A quote belongs to a request key, not to a list key, so it
 * is started for the first list key that needs it and cancelled with the last. Incoming snapshots
 * take the way back, from the server's form to the list key, before they are matched and passed
 * on.
 */
#include "WarningQuoteHandler.h"

#include "CHkCode.h"
#include "MarketTables.h"
#include "QuoteColorRole.h"

namespace {

constexpr int kListCodeLength = 5;

} // namespace

WarningQuoteHandler::WarningQuoteHandler() = default;

WarningQuoteHandler::~WarningQuoteHandler() = default;

instrument_key WarningQuoteHandler::RequestKey(const instrument_key& key)
{
    return instrument_key(key.exchange, CHkCode::ToQuoteCode(key.exchange, key.code));
}

instrument_key WarningQuoteHandler::ListKey(const QString& exchange, const QString& code)
{
    // Every exchange of the Hong Kong group (main board, GEM, …) lists the five-digit form.
    if (code.isEmpty() || ExchangeToMarket.value(exchange) != QLatin1String("HKEX"))
        return instrument_key(exchange, code);
    // Codes longer than five characters pass unchanged, as rightJustified does not truncate by
    // default.
    return instrument_key(exchange, code.rightJustified(kListCodeLength, QLatin1Char('0')));
}

QSet<instrument_key> WarningQuoteHandler::RequestKeys(const QSet<instrument_key>& keys)
{
    QSet<instrument_key> requests;
    for (const instrument_key& key : keys)
        requests.insert(RequestKey(key));
    return requests;
}

void WarningQuoteHandler::SubscribeQuoteSet(QSet<instrument_key>& keys)
{
    // Request keys are compared rather than list keys: if one of two list keys sharing a quote is
    // replaced by the other, the quote is in both sets and keeps running.
    const QSet<instrument_key> before = RequestKeys(m_keys);
    const QSet<instrument_key> after = RequestKeys(keys);
    // Quotes that stay listed keep running: a reload of an unchanged list asks for nothing.
    for (const instrument_key& gone : before - after)
        emit sigCancelQuote(gone);
    for (const instrument_key& added : after - before)
        emit sigRequestQuote(added);
    // The caller's set holds the previous list afterwards.
    m_keys.swap(keys);
}

void WarningQuoteHandler::UnsubscribeQuoteSet(QSet<instrument_key>& keys)
{
    const QSet<instrument_key> before = RequestKeys(m_keys);
    m_keys.subtract(keys);
    // Quotes still needed by a remaining key are left out of the difference and go on.
    for (const instrument_key& gone : before - RequestKeys(m_keys))
        emit sigCancelQuote(gone);
}

void WarningQuoteHandler::UnsubscribeQuoteAll()
{
    for (const instrument_key& gone : RequestKeys(m_keys))
        emit sigCancelQuote(gone);
    m_keys.clear();
}

void WarningQuoteHandler::SubscribeQuote(instrument_key key)
{
    if (m_keys.contains(key))
        return;
    // Looked up before the insert; afterwards the key would find itself and no quote would ever be
    // requested.
    const bool running = RequestKeys(m_keys).contains(RequestKey(key));
    m_keys.insert(key);
    if (!running)
        emit sigRequestQuote(RequestKey(key));
}

void WarningQuoteHandler::UnsubscribeQuote(instrument_key key)
{
    if (!m_keys.remove(key))
        return;
    // The key is already removed here, so a match means another list key still uses the same
    // quote.
    if (!RequestKeys(m_keys).contains(RequestKey(key)))
        CancelQuote(key);
}

void WarningQuoteHandler::CancelQuote(instrument_key key)
{
    // Leaves m_keys as it is and does not check whether another key shares the quote; that is up
    // to the caller.
    emit sigCancelQuote(RequestKey(key));
}

void WarningQuoteHandler::OnDyna(VornQtQuoteDataCenterCommonInfo info, QString lastPrice, int colorIndex)
{
    // The answer may carry the short code: "0700" becomes "00700" again, the form the set is
    // searched by.
    const instrument_key key =
        ListKey(QString::fromStdString(info.exchange), QString::fromStdString(info.code));
    // A snapshot that was under way when its instrument left the list is dropped.
    if (!m_keys.contains(key))
        return;
    emit sigItemPrice(key, lastPrice, QuoteColorRole(colorIndex));
}
