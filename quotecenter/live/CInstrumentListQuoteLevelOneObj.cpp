/*
 * Sets the held-list base to the live feed with an order book, and forwards the global refresh
 * signal to its Refresh.
 */
#include "CInstrumentListQuoteLevelOneObj.h"

#include "CGlobalVar.h"

CInstrumentListQuoteLevelOneObj::CInstrumentListQuoteLevelOneObj() : CHeldListQuoteObj(Feed::Live, Book::With)
{
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Refresh_Quote, this, &CInstrumentListQuoteLevelOneObj::RefreshQuote);
}

CInstrumentListQuoteLevelOneObj::~CInstrumentListQuoteLevelOneObj() = default;

void CInstrumentListQuoteLevelOneObj::RefreshQuote()
{
    Refresh();
}
