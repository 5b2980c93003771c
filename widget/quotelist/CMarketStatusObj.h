#pragma once

#include "CListQuoteObj.h"
#include "kestwidget_export.h"

// The trading status of one instrument that stands for its market, and nothing else of it:
// static data first (the dispatcher holds replies only of instruments it knows), then the
// status. A later Request moves it to another instrument; a status already held is
// answered at once.
class KESTWIDGET_EXPORT CMarketStatusObj : public CListQuoteObj
{
    Q_OBJECT
public:
    CMarketStatusObj();
    ~CMarketStatusObj() override;

    void Request(const QString& exchange, const QString& code) override;

    void SendStatic(CStaticShowInfo* info, const Context& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const Context& context) override;
    void SendDyna(CDynaShowInfo* info, const Context& context) override;
    void SendPreDyna(CDynaShowInfo* info, const Context& context) override;
    void SendPostDyna(CDynaShowInfo* info, const Context& context) override;
    void SendMMP(CMMPShowInfo* info, const Context& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const Context& context) override;
};
