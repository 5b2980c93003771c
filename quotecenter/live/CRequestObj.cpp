/*
 * Holds what the request kinds share: Request stores the instrument and enters the object at the
 * dispatcher, and the destructor takes it out again. The empty bodies are defaults for kinds with
 * no use for that data.
 */
#include "CRequestObj.h"

#include "CHttpQuoteDataCenter.h"
#include "CQuoteDispathCenter.h"
#include "InstrumentQuoteRequest.h"

CRequestObj::CRequestObj(RefData refData)
    : m_pQuoteRequest(std::make_unique<InstrumentQuoteRequest>())
{
    if (refData == RefData::Now)
        m_pHttpRequest = std::make_unique<CHttpQuoteDataCenter>();
}

CRequestObj::~CRequestObj()
{
    if (CQuoteDispathCenter* dispatcher = CQuoteDispathCenter::Existing())
        dispatcher->Forget(this);
}

void CRequestObj::SendMMPLevel2(CMMPShowInfo* /*info*/, const VornQtQutoteDataCenterResponseInfo& /*context*/) {}

void CRequestObj::SendKline(ContentList /*contents*/, const VornQtQutoteDataCenterResponseInfo& /*context*/) {}

void CRequestObj::Request(const QString& exchange, const QString& code)
{
    m_strExchange = exchange;
    m_strCode = code;
    // Exchange and code are stored first, so a sender called during the registration already reads
    // the new instrument.
    CQuoteDispathCenter::GetInstance()->RegisterStatic(exchange, code, this);
    m_bRequested = true;
}

VornQtQuoteDataCenterCommonInfo CRequestObj::ReqUnsubTick(long long /*startId*/, long long /*endId*/, int /*count*/)
{
    return VornQtQuoteDataCenterCommonInfo();
}

void CRequestObj::SltStokDetail() {}

bool CRequestObj::IsStockDetailAnswerFor(const QString& exchange, const QString& code) const
{
    // False whenever no accepted answer is being handled, because the optional is then empty.
    // CRequestTask also builds its key from exchange and code alone, so the two can match.
    return m_acceptedStockDetail && *m_acceptedStockDetail == instrument_key(exchange, code);
}

CHttpQuoteDataCenter* CRequestObj::GetHttpRequest() const
{
    if (!m_pHttpRequest)
        m_pHttpRequest = std::make_unique<CHttpQuoteDataCenter>();
    return m_pHttpRequest.get();
}
