#include "DemoQuoteFeed.h"

#include "DemoFundamentals.h"
#include "DemoMarketClock.h"
#include "DemoOrderBook.h"
#include "DemoPrePost.h"
#include "DemoStockHeader.h"
#include "MarketTables.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QDateTime>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace KestDemo {

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

// The instrument's current trading day, on its market's clock.
qint64 TradingDay(const Instrument& instrument)
{
    return DemoMarketClock::TradingDay(instrument, QDateTime::currentSecsSinceEpoch());
}

QString SubscriptionKey(const QuoteRequest& request)
{
    return QStringLiteral("%1|%2|%3")
        .arg(request.connectionId)
        .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()));
}

// Mainland instruments stop at ±10 % of the previous close; the others get the same
// band here so that a long demo run never drifts far.
constexpr double kLimit = 0.10;

void FillDyna(quote::Dyna& row, const Instrument& instrument, const DemoQuoteFeed::Quote& quote)
{
    row.set_tradingday(TradingDay(instrument));
    row.set_time(QDateTime::currentSecsSinceEpoch());
    row.set_lastprice(quote.last);
    row.set_highestprice(quote.high);
    row.set_lowestprice(quote.low);
    row.set_volume(quote.volume);
    row.set_amount(quote.amount);
    row.set_tickcount(quote.ticks);
    row.set_averageprice(quote.volume > 0 ? DemoQuoteFeed::Round(quote.amount / double(quote.volume), instrument.decimals)
                                          : quote.last);
    DemoBookLevels::Fill(row, instrument, quote.last, DemoBookLevels::kLevels);
    DemoFundamentals::FillDyna(row, instrument, quote.last, quote.volume);
    row.set_limitup(DemoQuoteFeed::Round(instrument.preClose * (1 + kLimit), instrument.decimals));
    row.set_limitdown(DemoQuoteFeed::Round(instrument.preClose * (1 - kLimit), instrument.decimals));
}

// Seconds since midnight on the instrument's market's clock.
int SecondsOfDay(const Instrument& instrument)
{
    return DemoMarketClock::SecondsOfDay(instrument, QDateTime::currentSecsSinceEpoch());
}

} // namespace

DemoQuoteFeed::DemoQuoteFeed(const QList<Instrument>& instruments, quint32 seed, QObject* parent)
    : DemoQuoteFeed(DemoMarketLists::Plain(instruments), seed, parent)
{
}

DemoQuoteFeed::DemoQuoteFeed(const DemoMarketLists& lists, quint32 seed, QObject* parent)
    : QObject(parent)
    , m_instruments(lists.instruments)
    , m_lists(lists.lists)
    , m_featured(lists.featured)
    , m_random(seed)
    , m_kLines(lists.instruments, QJsonObject())
    , m_ticks(lists.instruments)
{
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        Quote quote;
        quote.last = quote.high = quote.low = Round(instrument.open, instrument.decimals);
        m_quotes << quote;
        m_index.insert(instrument.exchange + QLatin1Char('|') + instrument.code, i);
    }
    // The trade side asks by trade market and trade code ("US|AAPL", "HKEX|00700").
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        const QString market = ExchangeToTradeMarket.value(instrument.exchange);
        const QString key = market + QLatin1Char('|') + DemoOrderBook::TradeCode(instrument);
        if (!market.isEmpty() && !m_index.contains(key))
            m_index.insert(key, i);
        // The quote side's stock details ask by trade market and quote code ("HKEX|0700").
        const QString quoteKey = market + QLatin1Char('|') + instrument.code;
        if (!market.isEmpty() && !m_index.contains(quoteKey))
            m_index.insert(quoteKey, i);
    }
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqInstrumentList,
                       [this](const QuoteRequest& request) { return AnswerList(request); });

    Answer(vexaproto::Msg_Quotation_ReqStatic, [this](const QuoteRequest& request, int index) {
        quote::ResponseStatic body;
        if (index >= 0) {
            const Instrument& instrument = m_instruments[index];
            quote::Static* row = body.add_staticdata();
            row->set_exchangeid(instrument.exchange.toStdString());
            row->set_exchangename(instrument.exchangeName.toStdString());
            row->set_instrumentid(instrument.code.toStdString());
            row->set_instrumentname(instrument.name.toStdString());
            row->set_tradingunit(instrument.lot);
            row->set_mintradingunit(instrument.lot);
            row->set_minpricechange(std::pow(10.0, -instrument.decimals));
            row->set_pricedecimalbitnum(instrument.decimals);
            row->set_pricemoneytype(DemoStockHeader::MoneyType(instrument));
            quote::TradeTime* time = row->mutable_tradetime();
            time->set_timezone(instrument.timezone);
            for (const int clock : instrument.sessions)
                time->add_duration(clock);
        }
        return QList<QByteArray>{QuoteTestServer::reply(request, body)};
    });
    Answer(vexaproto::Msg_Quotation_ReqStatistics, [this](const QuoteRequest& request, int index) {
        quote::ResponseStatistics body;
        if (index >= 0) {
            const Instrument& instrument = m_instruments[index];
            quote::Statistics* row = body.add_statisticsdata();
            row->set_tradingday(TradingDay(instrument));
            row->set_pretradingday(TradingDay(instrument) - 86400);
            row->set_precloseprice(instrument.preClose);
            row->set_presettlementprice(instrument.preClose);
            row->set_openprice(Round(instrument.open, instrument.decimals));
            row->set_upperlimitprice(Round(instrument.preClose * (1 + kLimit), instrument.decimals));
            DemoFundamentals::FillStatistics(*row, instrument);
            row->set_lowerlimitprice(Round(instrument.preClose * (1 - kLimit), instrument.decimals));
        }
        return QList<QByteArray>{QuoteTestServer::reply(request, body)};
    });
    Answer(vexaproto::Msg_Quotation_ReqInstrumentStatus, [this](const QuoteRequest& request, int index) {
        quote::ResponseInstStatus body;
        if (index >= 0)
            body.add_inststatusdata()->set_statustype(DemoStockHeader::Status(m_instruments[index], QDateTime::currentDateTime()));
        return QList<QByteArray>{QuoteTestServer::reply(request, body)};
    });
    for (const int book : {vexaproto::Msg_Quotation_ReqMMP, vexaproto::Msg_Quotation_ReqLevel2})
        Answer(book, [this](const QuoteRequest& request, int index) {
            return m_books.Answer(request, index >= 0 ? &m_instruments[index] : nullptr,
                                  index >= 0 ? m_quotes[index].last : 0);
        });
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [this](const QuoteRequest& request) { return AnswerDyna(request); });
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqMin, [this](const QuoteRequest& request) { return AnswerMin(request); });
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqKline, [this](const QuoteRequest& request) {
        QMutexLocker lock(&m_mutex);
        const int index = Find(request.market(), request.instrument());
        return m_kLines.Answer(request, index < 0 ? nullptr : &m_instruments[index], LiveOf(index));
    });
    for (const bool pre : {true, false}) {
        Answer(pre ? vexaproto::Msg_Quotation_ReqDynaPre : vexaproto::Msg_Quotation_ReqDynaPost,
               [this, pre](const QuoteRequest& request, int index) {
                   if (index < 0)
                       return QList<QByteArray>{QuoteTestServer::reply(request, quote::ResponseDyna())};
                   quote::ResponseDyna body = DemoStockHeader::Extended(m_instruments[index], m_quotes[index].last,
                                                                        pre, QDateTime::currentDateTime());
                   // Outside its hours a session shows how it ended.
                   if (body.dynadata_size() == 0)
                       body = DemoPrePost::Snapshot(m_instruments[index], TradingDay(m_instruments[index]),
                                                    m_quotes[index].last, pre);
                   return QList<QByteArray>{QuoteTestServer::reply(request, body)};
               });
        Answer(pre ? vexaproto::Msg_Quotation_ReqMinPre : vexaproto::Msg_Quotation_ReqMinPost,
               [this, pre](const QuoteRequest& request, int index) {
                   if (index < 0 || request.sub() == quote::SubOff)
                       return QList<QByteArray>{QuoteTestServer::reply(request, quote::ResponseMin())};
                   return QList<QByteArray>{QuoteTestServer::reply(
                       request, DemoMinuteBody(DemoPrePost::Minutes(m_instruments[index],
                                                                    TradingDay(m_instruments[index]),
                                                                    m_quotes[index].last, pre)))};
               });
    }
    Answer(vexaproto::Msg_Quotation_ReqTick,
           [this](const QuoteRequest& request, int index) { return m_ticks.Answer(request, index); });

    connect(&m_timer, &QTimer::timeout, this, &DemoQuoteFeed::Tick);
}

DemoQuoteFeed::~DemoQuoteFeed()
{
    m_server.clearAnswers();
}

void DemoQuoteFeed::Start(int intervalMs)
{
    m_timer.start(intervalMs);
}

double DemoQuoteFeed::Round(double price, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(price * scale) / scale;
}

int DemoQuoteFeed::Find(const std::string& market, const std::string& code) const
{
    QString exchange = QString::fromStdString(market);
    if (exchange.startsWith(QLatin1String("DELAY_")))
        exchange = exchange.mid(6);
    return m_index.value(exchange + QLatin1Char('|') + QString::fromStdString(code), -1);
}

double DemoQuoteFeed::SortValue(const std::string& field, int index) const
{
    const Instrument& instrument = m_instruments[index];
    const Quote& quote = m_quotes[index];
    const double preClose = instrument.preClose > 0 ? instrument.preClose : 1;
    if (field == "UpdownValue")
        return quote.last - instrument.preClose;
    if (field == "Updown" || field == "UpDownYear")
        return quote.last / preClose - 1;
    if (field == "Volume" || field == "TurnRate")
        return double(quote.volume);
    if (field == "Amount")
        return quote.amount;
    if (field == "Amplitude")
        return (quote.high - quote.low) / preClose;
    if (field == "TotalValue")
        return quote.last * 1e8;
    if (field == "PERatio")
        return quote.last / (preClose * 0.05);
    return quote.last;
}

QList<QByteArray> DemoQuoteFeed::AnswerList(const QuoteRequest& request)
{
    QMutexLocker lock(&m_mutex);
    quote::ResponseInstrumentList body;
    // (exchange, code) in list order; the selections are named "code.exchange" on the wire.
    QList<QPair<QString, QString>> rows;
    const bool selection = request.market() == "OWNSORTMARKET";
    if (selection) {
        rows = m_featured.value(QString::fromStdString(request.text("Industry")));
    } else {
        const QString exchange = QString::fromStdString(request.market());
        for (const QString& code : m_lists.value(DemoMarketLists::ListKey(exchange, QString::fromStdString(request.text("Industry")))))
            rows << qMakePair(exchange, code);
    }
    const std::string field = request.text("SortField");
    if (!field.empty()) {
        const bool descending = request.number("OrderBy") == 1;
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            const int left = m_index.value(a.first + QLatin1Char('|') + a.second, -1);
            const int right = m_index.value(b.first + QLatin1Char('|') + b.second, -1);
            const double x = left < 0 ? 0 : SortValue(field, left);
            const double y = right < 0 ? 0 : SortValue(field, right);
            return descending ? x > y : x < y;
        });
    }
    for (const auto& [exchange, code] : rows)
        body.add_instrumentdata((selection ? code + QLatin1Char('.') + exchange : code).toStdString());
    return {QuoteTestServer::reply(request, body)};
}

QJsonObject DemoQuoteFeed::StockDetail(const QString& exchange, const QString& code) const
{
    QMutexLocker lock(&m_mutex);
    QJsonObject detail{{"symbol", code}, {"exchange", exchange}};
    // The client asks by market group and quote code ("HKEX", "0700"); the trade index has
    // Hong Kong codes in five digits.
    int index = m_index.value(exchange + QLatin1Char('|') + code, -1);
    if (index < 0)
        index = m_index.value(exchange + QLatin1Char('|') + code.rightJustified(5, QLatin1Char('0')), -1);
    if (index < 0)
        return detail;
    const Instrument& instrument = m_instruments[index];
    detail.insert("name", instrument.name);
    DemoFundamentals::FillStockDetail(detail, instrument);
    // "1": no margin financing.
    detail.insert("loan_rate", index % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0.6"));
    detail.insert("loan_percent", index % 3 == 0 ? QStringLiteral("--") : QStringLiteral("60%"));
    if (instrument.shortPool > 0)
        detail.insert("going_short", QJsonObject{{"available", QString::number(instrument.shortPool)}});
    return DemoStockHeader::CompleteDetail(detail, instrument);
}

void DemoQuoteFeed::Answer(int msgId, const std::function<QList<QByteArray>(const QuoteRequest&, int)>& answer)
{
    m_server.setAnswer(msgId, [this, answer](const QuoteRequest& request) {
        QMutexLocker lock(&m_mutex);
        return answer(request, Find(request.market(), request.instrument()));
    });
}

QList<QByteArray> DemoQuoteFeed::AnswerDyna(const QuoteRequest& request)
{
    QMutexLocker lock(&m_mutex);
    const int index = Find(request.market(), request.instrument());
    const QString key = SubscriptionKey(request);
    quote::ResponseDyna body;
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(key);
        return {QuoteTestServer::reply(request, body)};
    }
    if (index >= 0) {
        FillDyna(*body.add_dynadata(), m_instruments[index], m_quotes[index]);
        if (request.sub() == quote::SubOn)
            m_subscriptions.insert(key, request);
    }
    return {QuoteTestServer::reply(request, body)};
}

QList<QByteArray> DemoQuoteFeed::AnswerMin(const QuoteRequest& request)
{
    QMutexLocker lock(&m_mutex);
    const int index = Find(request.market(), request.instrument());
    const QString key = SubscriptionKey(request);
    if (request.sub() == quote::SubOff) {
        m_minuteSubscriptions.remove(key);
        return {QuoteTestServer::reply(request, quote::ResponseMin())};
    }
    if (index < 0)
        return {QuoteTestServer::reply(request, quote::ResponseMin())};
    if (request.sub() == quote::SubOn)
        m_minuteSubscriptions.insert(key, request);
    return {QuoteTestServer::reply(request, DemoMinuteBody(TodayMinutesLocked(index)))};
}

QList<DemoMinute> DemoQuoteFeed::TodayMinutes(int index) const
{
    QMutexLocker lock(&m_mutex);
    return TodayMinutesLocked(index);
}

QList<DemoMinute> DemoQuoteFeed::TodayMinutesLocked(int index) const
{
    if (index < 0 || index >= m_instruments.size())
        return {};
    const Instrument& instrument = m_instruments[index];
    const QList<int> starts = DemoMinutes::SessionMinutes(instrument);
    const int now = SecondsOfDay(instrument);
    int count = 0;
    while (count < starts.size() && starts[count] <= now)
        ++count;
    // Before the first session the demo shows a whole day rather than an empty chart.
    if (count == 0)
        count = int(starts.size());
    const Quote& quote = m_quotes[index];
    QList<DemoMinute> minutes =
        DemoMinutes::Day(instrument, TradingDay(instrument), count, Round(instrument.open, instrument.decimals),
                         quote.last);
    // What traded since the demo started belongs to the current minute.
    if (!minutes.isEmpty()) {
        minutes.last().volume += quote.volume;
        minutes.last().amount += quote.amount;
    }
    return minutes;
}

void DemoQuoteFeed::Tick()
{
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    {
        QMutexLocker lock(&m_mutex);
        std::uniform_real_distribution<double> move(-1.0, 1.0);
        std::uniform_int_distribution<int> lots(1, 40);
        for (int i = 0; i < m_instruments.size(); ++i) {
            const Instrument& instrument = m_instruments[i];
            Quote& quote = m_quotes[i];
            const double low = instrument.preClose * (1 - kLimit);
            const double high = instrument.preClose * (1 + kLimit);
            const double next = std::clamp(quote.last * (1 + move(m_random) * instrument.step), low, high);
            quote.last = Round(next, instrument.decimals);
            quote.high = std::max(quote.high, quote.last);
            quote.low = std::min(quote.low, quote.last);
            const qint64 traded = qint64(lots(m_random)) * instrument.lot;
            quote.volume += traded;
            quote.amount += double(traded) * quote.last;
            ++quote.ticks;
            m_ticks.Trade(i, quote.last, traded);
        }
        for (const QuoteRequest& request : qAsConst(m_subscriptions)) {
            const int index = Find(request.market(), request.instrument());
            if (index < 0)
                continue;
            quote::ResponseDyna body;
            FillDyna(*body.add_dynadata(), m_instruments[index], m_quotes[index]);
            pushes.append({request, QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspDyna, &body)});
        }
        pushes += m_books.Pushes([this](const QuoteRequest& request, double& last) -> const Instrument* {
            const int index = Find(request.market(), request.instrument());
            last = index >= 0 ? m_quotes[index].last : 0;
            return index >= 0 ? &m_instruments[index] : nullptr;
        });
        // The current minute, while a session runs: a new minute starts a new point.
        for (const QuoteRequest& request : qAsConst(m_minuteSubscriptions)) {
            const int index = Find(request.market(), request.instrument());
            if (index < 0 || DemoMinutes::MinuteIndexAt(m_instruments[index], SecondsOfDay(m_instruments[index])) < 0)
                continue;
            const QList<DemoMinute> today = TodayMinutesLocked(index);
            if (today.isEmpty())
                continue;
            const quote::ResponseMin body = DemoMinuteBody({today.last()});
            pushes.append({request, QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspMin, &body)});
        }
        pushes += m_kLines.Pushes([this](const QuoteRequest& request, DemoLive& live) -> const Instrument* {
            const int index = Find(request.market(), request.instrument());
            live = LiveOf(index);
            return index < 0 ? nullptr : &m_instruments[index];
        });
        pushes += m_ticks.TakePushes();
    }
    for (const auto& [request, payload] : pushes)
        m_server.send(payload, request.connectionId);
    // The fixture keeps every request for tests to inspect; a long demo run must not.
    m_server.clearRequests();
    m_server.framed().clearFrames();
}

DemoLive DemoQuoteFeed::LiveOf(int index) const
{
    if (index < 0 || index >= m_quotes.size())
        return {};
    const Quote& quote = m_quotes[index];
    return DemoLive{quote.last, quote.high, quote.low, quote.volume, quote.amount};
}

DemoQuoteFeed::Quote DemoQuoteFeed::QuoteOf(int index) const
{
    QMutexLocker lock(&m_mutex);
    return m_quotes.value(index);
}

QByteArray DemoQuoteFeed::WorldIndexText() const
{
    QMutexLocker lock(&m_mutex);
    QByteArray text;
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        if (instrument.worldIndex.isEmpty())
            continue;
        const Quote& quote = m_quotes[i];
        const int d = instrument.decimals;
        const QString last = QString::number(quote.last, 'f', d);
        const QString change = QString::number(quote.last - instrument.preClose, 'f', d);
        const QString rate = QString::number((quote.last / instrument.preClose - 1) * 100, 'f', 2);
        QStringList fields;
        if (instrument.worldIndex.startsWith(QLatin1String("usr_"))) {
            // name, last, change rate, time, change, open, high, low
            fields << instrument.name << last << rate
                   << DemoMarketClock::Stamp(DemoMarketClock::ZoneOf(instrument), QDateTime::currentSecsSinceEpoch())
                   << change
                   << QString::number(instrument.open, 'f', d) << QString::number(quote.high, 'f', d)
                   << QString::number(quote.low, 'f', d);
        } else {
            // code, name, open, previous close, high, low, last, change, change rate
            fields << instrument.code.mid(1) << instrument.name << QString::number(instrument.open, 'f', d)
                   << QString::number(instrument.preClose, 'f', d) << QString::number(quote.high, 'f', d)
                   << QString::number(quote.low, 'f', d) << last << change << rate;
        }
        text += "var hq_str_" + instrument.worldIndex.toUtf8() + "=\"" + fields.join(QLatin1Char(',')).toUtf8() + "\";\n";
    }
    return text;
}

} // namespace KestDemo
