#pragma once

#include "CRequestObj.h"
#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QString>

#include <set>

// What the two handicap kinds share: an object that follows the instrument a view selects
// (through CGlobalVar), registers its kinds in stages and shows one order book, level 1 or
// level 2, by the user's rights.
//
// A change to a key with an empty code is ignored whole, so the registrations and the
// instrument they were made for stay together and a later cancel still finds them.
class KESTQUOTECENTER_EXPORT CFollowQuoteObj : public CRequestObj
{
    Q_OBJECT
public:
    ~CFollowQuoteObj() override;

    // Hands the followed instrument's static data, when held, to the listeners again (and
    // what the object asks for in its wake): for a listener that joined after it came.
    void ServeAgain();

protected:
    using Context = VornQtQutoteDataCenterResponseInfo;

    CFollowQuoteObj();

    // Exchange and code of a reply context, third text empty.
    static instrument_key KeyOf(const Context& context);
    static Context ContextOf(const QString& exchange, const QString& code);
    // The level-2 book applies: an exchange with one and a user with the rights. Asked
    // anew each time, since the rights may change while an instrument is shown.
    static bool UsesLevelTwo(const QString& exchange);

    // Cancels the instrument served so far, takes the key's three texts and registers its
    // static data. An empty code changes nothing. Returns whether the key was taken.
    bool Follow(const instrument_key& key);
    // The order book of the object's own instrument: level 2 or level 1 by UsesLevelTwo.
    void RegisterOrderBook();
    // Both books, whichever was registered: the one not held is a no-op.
    void UnRegisterOrderBooks();
    // Sends a stock-detail request for the key unless one is outstanding for it; the reply
    // reaches SltStokDetail.
    void RequestStockDetail(const instrument_key& key);
    // Stores the stock detail of the object's instrument that the reference-data center's
    // reply holds in the instrument's cache entry and shows it; nothing without a reply
    // object or a cache entry, and nothing unless the answer being handled is an accepted
    // one for this instrument.
    void ShowStockDetail();

private:
    std::set<instrument_key> m_stockDetailPending;
};
