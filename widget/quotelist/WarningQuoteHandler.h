#pragma once

#include "QuoteCenterTypes.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QObject>
#include <QSet>
#include <QString>

// The live-price bookkeeping of the price-alert list, run in a thread of its own. It keeps
// the set of listed instruments and works out which quotes must start and which must end;
// the quotes themselves are asked for on the GUI thread (the quote library is GUI-thread
// only), which hears of it through sigRequestQuote and sigCancelQuote. Snapshots come
// back to OnDyna as copied values and leave as sigItemPrice under the list's key.
//
// Made without parent and moved to the worker thread; talked to by queued signals only.
class KESTWIDGET_EXPORT WarningQuoteHandler : public QObject
{
    Q_OBJECT

public:
    WarningQuoteHandler();
    ~WarningQuoteHandler() override;

    // The instrument as the quote server knows it: a Hong Kong ("HKSE") code loses its
    // leading zeros down to four characters ("00700" -> "0700"); other digits stay.
    static instrument_key RequestKey(const instrument_key& key);
    // The instrument as the alert list keys it: a Hong Kong code right-justified to five
    // characters with "0" ("700", "0700" -> "00700").
    static instrument_key ListKey(const QString& exchange, const QString& code);

signals:
    // The last price of a listed instrument, with its colour role (1 rise, 2 fall, 0 other).
    void sigItemPrice(instrument_key key, QString price, int flag);
    // For the GUI thread: start or end the live quote of one instrument (request key).
    void sigRequestQuote(instrument_key requestKey);
    void sigCancelQuote(instrument_key requestKey);

public slots:
    // Makes the given set the listed one: quotes of instruments that left end, quotes of
    // instruments that joined start; the set is swapped with the current one.
    void SubscribeQuoteSet(QSet<instrument_key>& keys);
    void UnsubscribeQuoteSet(QSet<instrument_key>& keys);
    void UnsubscribeQuoteAll();
    void SubscribeQuote(instrument_key key);
    void UnsubscribeQuote(instrument_key key);
    void CancelQuote(instrument_key key);
    // A snapshot of a requested instrument: its exchange and code as answered, the last
    // price's text and the change's colour index, copied while the quote was delivered.
    void OnDyna(VornQtQuoteDataCenterCommonInfo info, QString lastPrice, int colorIndex);

private:
    // Request keys of a set of listed keys; two list keys may share one.
    static QSet<instrument_key> RequestKeys(const QSet<instrument_key>& keys);

    QSet<instrument_key> m_keys;
};
