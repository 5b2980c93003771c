#pragma once

#include "CHeldListQuoteObj.h"

// Delayed list quotes (kind 4): static data, statistics, snapshot and order book of the delayed feed, with stock details.
// Later replies reach the view on CGlobalVar::Signal_Refresh_Quote.
class KESTQUOTECENTER_EXPORT CInstrumentListQuoteDelayObj : public CHeldListQuoteObj
{
    Q_OBJECT
public:
    CInstrumentListQuoteDelayObj();
    ~CInstrumentListQuoteDelayObj() override;

public slots:
    void RefreshQuote();
};
