/*
 * Sets the held-list base to the delayed feed with an order book and forwards the global refresh
 * signal to its Refresh.
 */
#include "CInstrumentListQuoteDelayObj.h"

#include "CGlobalVar.h"

CInstrumentListQuoteDelayObj::CInstrumentListQuoteDelayObj() : CHeldListQuoteObj(Feed::Delayed, Book::With)
{
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Refresh_Quote, this, &CInstrumentListQuoteDelayObj::RefreshQuote);
}

CInstrumentListQuoteDelayObj::~CInstrumentListQuoteDelayObj() = default;

void CInstrumentListQuoteDelayObj::RefreshQuote()
{
    Refresh();
}
