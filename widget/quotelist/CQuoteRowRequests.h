#pragma once

#include "CQuoteFactory.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <map>

class CRequestObj;
class QObject;

// The live-quote request objects of a small list's rows, one per instrument. A row's object
// is made when the row is subscribed; Clear cancels and destroys them all, so that nothing
// of an earlier list stays subscribed or allocated. GUI thread only.
class KESTWIDGET_EXPORT CQuoteRowRequests
{
public:
    // `receiver` is the object that connects to the rows' signals; Clear cuts those
    // connections before the objects go.
    explicit CQuoteRowRequests(QObject* receiver) : m_receiver(receiver) {}
    ~CQuoteRowRequests();
    CQuoteRowRequests(const CQuoteRowRequests&) = delete;
    CQuoteRowRequests& operator=(const CQuoteRowRequests&) = delete;

    // A new object of `kind` for the instrument (an earlier one of the same instrument is
    // destroyed first); the caller connects its signals, then calls Request. Null when the
    // quote center makes none.
    CRequestObj* Make(const instrument_key& key, ERequestType kind);
    // Cancels and destroys every object.
    void Clear();

    CRequestObj* Find(const instrument_key& key) const;
    int Count() const { return int(m_requests.size()); }

private:
    QObject* const m_receiver;
    std::map<instrument_key, CRequestObj*> m_requests;
};
