#pragma once

#include "CQuoteDispathCenter.h"
#include "CRequestObj.h"
#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QString>

#include <memory>
#include <set>
#include <vector>

// What the list-quote request objects share: one object per list row follows one
// instrument, registering its quote kinds in stages (Request: static data; the static
// sender: statistics; the statistics sender: the rest), because the dispatcher keeps an
// instrument's replies only once its first static reply made a cache entry.
//
// The served key is the instrument of the latest static reply (or of Request, for the
// kinds that set it there); CancelRequest leaves the kinds of the object for it and for the
// latest requested instrument, so that a cancel before the first static reply leaves no
// registration behind. Destruction cancels.
//
// Stock details are fetched by a CRequestTask per instrument; while one is outstanding,
// further statistics replies start none.
class KESTQUOTECENTER_EXPORT CListQuoteObj : public CRequestObj
{
    Q_OBJECT
public:
    ~CListQuoteObj() override;

    void SendTick(CTickShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void Request(const QString& exchange, const QString& code) override;
    void CancelRequest() override;

protected:
    using Context = VornQtQutoteDataCenterResponseInfo;

    // cancelKinds: the kinds CancelRequest leaves, in that order.
    explicit CListQuoteObj(std::vector<EQuoteType> cancelKinds);

    // Exchange and code of a reply context, third text empty.
    static instrument_key KeyOf(const Context& context);
    // A context made here: default values with the key's exchange and code.
    static Context ContextOf(const instrument_key& key);
    // The context with the first "DELAY_" of its exchange removed.
    static Context WithoutDelayPrefix(const Context& context);
    // The exchange with every "DELAY_" removed.
    static QString WithoutDelayPrefixes(QString exchange);

    // Registers the kinds, in order, for the key.
    void Register(const std::vector<EQuoteType>& kinds, const instrument_key& key);
    // Registers static data of the key and remembers it as the requested instrument.
    void RegisterFirstStage(const instrument_key& key);
    // After a static reply: the reply's instrument becomes the served key, and its
    // statistics are registered.
    void StaticStage(const Context& context);
    // Starts a stock-detail task for the key, unless one is outstanding for it.
    void StartStockDetail(const instrument_key& key);
    // Stores the stock detail of (exchange, code) that the center's reply object holds in
    // the instrument's cache entry and shows it; nothing without a reply object or an
    // entry, and nothing unless the answer being handled is an accepted one for this key.
    void ShowStockDetail(const QString& exchange, const QString& code);

    instrument_key m_servedKey;

private:
    void Unregister(const instrument_key& key);

    std::vector<EQuoteType> m_cancelKinds;
    instrument_key m_requestedKey;
    std::set<instrument_key> m_stockDetailPending;
};

// A display record kept by an object that shows later replies only on refresh: the
// first reply after arming goes to the view at once, every reply updates an independent
// copy.
template <class Record>
class CHeldRecord
{
public:
    // Keeps a copy; true when this is the first reply since arming and is to be shown now.
    bool Take(const Record& record)
    {
        const bool now = m_first;
        m_first = false;
        *m_held = record;
        return now;
    }
    void Arm() { m_first = true; }
    Record* Held() const { return m_held.get(); }

private:
    bool m_first = true;
    std::unique_ptr<Record> m_held = std::make_unique<Record>();
};
