/*
 * Sets the held-list base to the live feed without an order book, and forwards the global refresh
 * signal to its Refresh.
 */
#include "CInstrumentRaiseListLevelOneObj.h"

#include "CGlobalVar.h"

CInstrumentRaiseListLevelOneObj::CInstrumentRaiseListLevelOneObj() : CHeldListQuoteObj(Feed::Live, Book::Without)
{
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Refresh_Quote, this, &CInstrumentRaiseListLevelOneObj::RefreshQuote);
}

CInstrumentRaiseListLevelOneObj::~CInstrumentRaiseListLevelOneObj() = default;

void CInstrumentRaiseListLevelOneObj::RefreshQuote()
{
    Refresh();
}
