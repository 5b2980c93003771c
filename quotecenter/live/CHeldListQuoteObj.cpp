/*
 * Runs the staged registration of the held lists: a static reply registers statistics, and a
 * statistics reply registers the snapshot and, with a book, the order book and stock details.
 * Replies that are kept pass through Hold, which updates a held copy but signals the view only
 * when Take says so. Refresh later signals the held copies under the served key.
 */
#include "CHeldListQuoteObj.h"

namespace {

// Must name each kind that the Send methods register for the same setting, since the base
// unregisters just these on cancel.
std::vector<EQuoteType> CancelKinds(bool withBook)
{
    if (withBook)
        return {QUOTE_STATIC, QUOTE_STATISTICS, QUOTE_DYNA, QUOTE_MMP};
    return {QUOTE_STATIC, QUOTE_STATISTICS, QUOTE_DYNA};
}

} // namespace

// m_withBook is declared before m_mmp, so it is already set when m_mmp is built from it.
CHeldListQuoteObj::CHeldListQuoteObj(Feed feed, Book book)
    : CListQuoteObj(CancelKinds(book == Book::With))
    , m_delayed(feed == Feed::Delayed)
    , m_withBook(book == Book::With)
    , m_mmp(m_withBook ? std::make_unique<CHeldRecord<CMMPShowInfo>>() : nullptr)
{
}

CHeldListQuoteObj::~CHeldListQuoteObj()
{
    m_bRequested = false;
}

template <class Record>
void CHeldListQuoteObj::Hold(Record* info, const Context& context, CHeldRecord<Record>& held,
                             void (CRequestObj::*signal)(Record*, const VornQtQuoteDataCenterCommonInfo&))
{
    // Take decides whether this reply is shown; a delayed exchange such as DELAY_X is signalled as
    // X.
    if (held.Take(*info))
        emit(this->*signal)(info, m_delayed ? WithoutDelayPrefix(context) : context);
}

void CHeldListQuoteObj::SendStatic(CStaticShowInfo* info, const Context& context)
{
    Hold(info, context, m_static, &CRequestObj::quote_signal_static);
    StaticStage(context);
}

void CHeldListQuoteObj::SendStatistics(CStatisticsShowInfo* info, const Context& context)
{
    Hold(info, context, m_statistics, &CRequestObj::quote_signal_statistics);
    // Further registrations stay on the feed the reply came from.
    const instrument_key key = KeyOf(context);
    if (!m_withBook) {
        Register({QUOTE_DYNA}, key);
        return;
    }
    Register({QUOTE_DYNA, QUOTE_MMP}, key);
    // The details are asked for under the plain exchange, while the registrations above keep the
    // prefix.
    StartStockDetail(m_delayed ? KeyOf(WithoutDelayPrefix(context)) : key);
}

void CHeldListQuoteObj::SendDyna(CDynaShowInfo* info, const Context& context)
{
    Hold(info, context, m_dyna, &CRequestObj::quote_signal_dyna);
}

void CHeldListQuoteObj::SendPreDyna(CDynaShowInfo* /*info*/, const Context& /*context*/) {}

void CHeldListQuoteObj::SendPostDyna(CDynaShowInfo* /*info*/, const Context& /*context*/) {}

void CHeldListQuoteObj::SendMMP(CMMPShowInfo* info, const Context& context)
{
    if (m_mmp)
        Hold(info, context, *m_mmp, &CRequestObj::quote_signal_mmp);
}

void CHeldListQuoteObj::SendStatus(CInstrumentStatusShowInfo* /*info*/, const Context& /*context*/) {}

void CHeldListQuoteObj::Request(const QString& exchange, const QString& code)
{
    if (!m_delayed) {
        m_static.Arm();
        m_statistics.Arm();
        m_dyna.Arm();
        if (m_mmp)
            m_mmp->Arm();
        CListQuoteObj::Request(exchange, code);
        return;
    }
    // The delayed feed; the base exchange and code stay as they were.
    m_servedKey.exchange = QStringLiteral("DELAY_") + exchange;
    m_servedKey.code = code;
    // The served key is already set here because registering may deliver cached replies before it
    // returns.
    RegisterFirstStage(m_servedKey);
    m_bRequested = true;
}

void CHeldListQuoteObj::CancelRequest()
{
    CListQuoteObj::CancelRequest();
    m_bRequested = false;
}

void CHeldListQuoteObj::Refresh()
{
    if (!m_bRequested)
        return;
    const Context context = ContextOf(m_servedKey);
    emit quote_signal_static(m_static.Held(), context);
    emit quote_signal_statistics(m_statistics.Held(), context);
    emit quote_signal_dyna(m_dyna.Held(), context);
    if (m_mmp)
        emit quote_signal_mmp(m_mmp->Held(), context);
}

void CHeldListQuoteObj::SltStokDetail()
{
    // Strips the prefix because the details were requested under the plain exchange.
    if (m_withBook)
        ShowStockDetail(WithoutDelayPrefixes(m_servedKey.exchange), m_servedKey.code);
}
