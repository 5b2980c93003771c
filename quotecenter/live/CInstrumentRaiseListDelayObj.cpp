/*
 * Sets the held-list base to the delayed feed without an order book and forwards the global
 * refresh signal to its Refresh.
 */
#include "CInstrumentRaiseListDelayObj.h"

#include "CGlobalVar.h"

CInstrumentRaiseListDelayObj::CInstrumentRaiseListDelayObj() : CHeldListQuoteObj(Feed::Delayed, Book::Without)
{
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Refresh_Quote, this, &CInstrumentRaiseListDelayObj::RefreshQuote);
}

CInstrumentRaiseListDelayObj::~CInstrumentRaiseListDelayObj() = default;

void CInstrumentRaiseListDelayObj::RefreshQuote()
{
    Refresh();
}
