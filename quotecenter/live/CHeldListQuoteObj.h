#pragma once

#include "CListQuoteObj.h"

// The list objects that show later replies only on refresh (kinds 4 to 7): the first reply
// of each kind after arming goes to the view at once, every reply updates the object's
// held copy, and RefreshQuote shows the held copies while the object is requested.
//
// The delayed kinds follow "DELAY_" + exchange (the delayed feed) and show every context
// without that prefix; their first-reply flags are armed only once, at construction. The
// other kinds re-arm on every Request. The kinds with a book also hold the order book and
// fetch stock details.
class KESTQUOTECENTER_EXPORT CHeldListQuoteObj : public CListQuoteObj
{
    Q_OBJECT
public:
    ~CHeldListQuoteObj() override;

    void SendStatic(CStaticShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatistics(CStatisticsShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPreDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendPostDyna(CDynaShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendMMP(CMMPShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void SendStatus(CInstrumentStatusShowInfo* info, const VornQtQutoteDataCenterResponseInfo& context) override;
    void Request(const QString& exchange, const QString& code) override;
    // Also stops the refreshes until the next Request.
    void CancelRequest() override;

public slots:
    // Kinds with a book only.
    void SltStokDetail() override;

protected:
    enum class Feed { Live, Delayed };
    enum class Book { Without, With };

    CHeldListQuoteObj(Feed feed, Book book);

    // Shows the held copies with a context of the served key (prefix and all), when requested.
    void Refresh();

private:
    template <class Record>
    void Hold(Record* info, const Context& context, CHeldRecord<Record>& held,
              void (CRequestObj::*signal)(Record*, const VornQtQuoteDataCenterCommonInfo&));

    const bool m_delayed;
    const bool m_withBook;
    CHeldRecord<CStaticShowInfo> m_static;
    CHeldRecord<CStatisticsShowInfo> m_statistics;
    CHeldRecord<CDynaShowInfo> m_dyna;
    std::unique_ptr<CHeldRecord<CMMPShowInfo>> m_mmp; // with a book only
};
