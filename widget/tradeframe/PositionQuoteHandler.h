#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class CRequestObj;

// The live prices of a position list: one snapshot subscription (a rise/fall list object
// of the quote library) per held instrument, relayed as (key, latest price text). Lives on
// the GUI thread, as the quote library does; the list talks to it through queued signals
// that carry copied key sets and prices.
class KESTWIDGET_EXPORT PositionQuoteHandler : public QObject
{
    Q_OBJECT

public:
    explicit PositionQuoteHandler(QObject* parent = nullptr);
    ~PositionQuoteHandler() override;

    const QSet<instrument_key>& SubscribedKeys() const { return m_keys; }

signals:
    void sigItemPrice(instrument_key key, QString price);

public slots:
    // Makes the set the subscribed one: only keys that left it are cancelled and only keys
    // that entered it are subscribed.
    void SubscribeQuoteSet(QSet<instrument_key>& keys);
    void UnsubscribeQuoteSet(QSet<instrument_key>& keys);
    void UnsubscribeQuoteAll();
    void SubscribeQuote(instrument_key key);
    void UnsubscribeQuote(instrument_key key);

private:
    void subscribeOne(const instrument_key& key);
    void CancelQuote(const instrument_key& key);

    QSet<instrument_key> m_keys;
    QMap<instrument_key, CRequestObj*> m_objects; // owned; ended through the quote factory
};
