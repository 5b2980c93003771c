#pragma once

#include "CHeldListQuoteObj.h"

// Level-one list quotes (kind 7): static data, statistics, snapshot and order book, held, with stock details.
// Later replies reach the view on CGlobalVar::Signal_Refresh_Quote.
class KESTQUOTECENTER_EXPORT CInstrumentListQuoteLevelOneObj : public CHeldListQuoteObj
{
    Q_OBJECT
public:
    CInstrumentListQuoteLevelOneObj();
    ~CInstrumentListQuoteLevelOneObj() override;

public slots:
    void RefreshQuote();
};
