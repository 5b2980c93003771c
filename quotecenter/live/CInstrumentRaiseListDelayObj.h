#pragma once

#include "CHeldListQuoteObj.h"

// Delayed rise/fall list (kind 5): static data, statistics and snapshot of the delayed feed.
// Later replies reach the view on CGlobalVar::Signal_Refresh_Quote.
class KESTQUOTECENTER_EXPORT CInstrumentRaiseListDelayObj : public CHeldListQuoteObj
{
    Q_OBJECT
public:
    CInstrumentRaiseListDelayObj();
    ~CInstrumentRaiseListDelayObj() override;

private slots:
    void RefreshQuote();
};
