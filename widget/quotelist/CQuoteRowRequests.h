#pragma once

#include "CQuoteFactory.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <map>

class CRequestObj;
class QObject;

// The live-quote request objects of a small list's rows, one per instrument. A row's object
// is made with its row; the rows' quotes flow while the list is shown (SetShown), and Clear
// cancels and destroys them all, so that nothing of an earlier list stays subscribed or
// allocated. GUI thread only.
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
    // destroyed first); the caller connects its signals, then calls Subscribe. Null when the
    // quote center makes none.
    CRequestObj* Make(const instrument_key& key, ERequestType kind);
    // Requests the instrument's quotes while the list is shown; a hidden list waits.
    void Subscribe(const instrument_key& key);
    // Shown: every object requests its instrument; hidden: every one is cancelled and kept.
    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    // Cancels and destroys every object.
    void Clear();

    CRequestObj* Find(const instrument_key& key) const;
    int Count() const { return int(m_requests.size()); }

private:
    QObject* const m_receiver;
    std::map<instrument_key, CRequestObj*> m_requests;
    bool m_shown = false;
};
