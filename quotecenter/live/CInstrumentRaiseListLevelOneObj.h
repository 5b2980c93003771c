#pragma once

#include "CHeldListQuoteObj.h"

// Level-one rise/fall list (kind 6): static data, statistics and snapshot, held.
// Later replies reach the view on CGlobalVar::Signal_Refresh_Quote.
class KESTQUOTECENTER_EXPORT CInstrumentRaiseListLevelOneObj : public CHeldListQuoteObj
{
    Q_OBJECT
public:
    CInstrumentRaiseListLevelOneObj();
    ~CInstrumentRaiseListLevelOneObj() override;

private slots:
    void RefreshQuote();
};
