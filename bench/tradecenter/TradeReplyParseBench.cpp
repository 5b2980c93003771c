// Reading large trade replies (today's ST orders with linked pairs, a standard-account
// portfolio) against QJsonDocument::fromJson of the same body alone, in the same run. The
// counters hold each one's time per reply, the ratio, and the reader's time per record;
// the sizes differ tenfold so that the time per record shows whether reading stays linear.
// The Qt-path cases read the same replies the way every other reply is read.
// Times are the thread's CPU time, which a loaded machine disturbs less than wall time.
#include "CRspPortfolIO.h"
#include "CRspTodayOrderST.h"
#include "TradeReplyAccess.h"
#include "ThreadCpuClock.h"

#include <QByteArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using KestBench::ThreadCpuClock;

// Every field the ST record reads, as the back end words them; each even order leads a
// pair whose follower comes right after it.
std::string TodayOrderSTReply(int orders)
{
    std::string body = R"({"status":0,"info":"ok","data":{"list":[)";
    for (int i = 0; i < orders; ++i) {
        const std::string no = std::to_string(100000 + i);
        if (i > 0)
            body += ',';
        body += R"({"uic":")" + std::to_string(211 + i % 50) + R"(","asset_type":"CfdOnStock","order_no":")" + no
                + R"(","bs_flag":"B","bs_desc":"买入","order_type":"Limit","order_type_desc":"限价单",)"
                  R"("order_status":"Working","order_status_desc":"等待成交","create_time":"2024-05-08 09:31:02",)"
                  R"("updated_time":"2024-05-08 09:31:05","price":"388.200","qty":"100","exec_price":"0.000",)"
                  R"("exec_qty":"0","outstand_qty":"100","enable_cancel":"1","total_amount":"38820.00",)"
                  R"("tif":"DayOrder","reject_reason":"","symbol":"00700","exchange":"HKEX","name":"腾讯控股",)"
                  R"("market":"HK","ei":"1","ccy":"HKD","ccy_name":"港币","future_type":"","contract_unit":"1",)"
                  R"("loss_price":"370.000","related_orders":[)";
        if (i % 2 == 0)
            body += '"' + std::to_string(100000 + i + 1) + '"';
        body += "]}";
    }
    return body + "]}}";
}

std::string PortfolioReply(int products)
{
    std::string body = R"({"status":0,"info":"ok","data":{"account_type":"margin","total_asset_cash":"1250000.00",)"
                       R"("total_cash":"250000.00","total_avail_cash":"240000.00","avail_pp":"480000.00",)"
                       R"("total_mkt_value":"1000000.00","first_threshold":"0.8","second_threshold":"0.9",)"
                       R"("products":[)";
    for (int i = 0; i < products; ++i) {
        if (i > 0)
            body += ',';
        body += R"({"symbol":")" + std::to_string(10000 + i) + R"(","name":"腾讯控股","name_en":"TENCENT",)"
                R"("exchange":"HKEX","market":"HK","level":"1","qty":"1000","ccy":")" + std::to_string(1 + i % 6)
                + R"(","rate":"1","avg_cost":"350.125","avail_sell_qty":"1000","loan_percent":"60",)"
                  R"("margin_value":"210000.00","icon":{"level":"A","loan_percent":"60"}})";
    }
    return body + "]}}";
}

using ParseFn = void (*)(CTradeResponse&, const std::string&, const CHttpRequest*);

template <class Response>
void BM_Read(benchmark::State& state, std::string (*makeReply)(int), ParseFn parse = TradeReplyAccess::Parse)
{
    using Clock = ThreadCpuClock;
    const int records = int(state.range(0));
    const std::string body = makeReply(records);
    const QByteArray bytes = QByteArray::fromStdString(body);
    Response response;
    parse(response, body, nullptr);
    if (response.status != 0.0)
        state.SkipWithError("the reply does not read");
    // Both take turns, so that both meet the same load on a shared machine.
    Clock::duration reference{};
    Clock::duration reader{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document.isObject());
        const auto middle = Clock::now();
        parse(response, body, nullptr);
        benchmark::DoNotOptimize(response.status);
        const auto end = Clock::now();
        reference += middle - start;
        reader += end - middle;
    }
    const double replies = double(state.iterations());
    const double referenceUs = std::chrono::duration<double, std::micro>(reference).count() / replies;
    const double readerUs = std::chrono::duration<double, std::micro>(reader).count() / replies;
    state.counters["fromJson_us"] = referenceUs;
    state.counters["reader_us"] = readerUs;
    state.counters["ratio"] = referenceUs > 0 ? readerUs / referenceUs : 0;
    state.counters["reader_us_per_record"] = readerUs / records;
}

void BM_TodayOrderST(benchmark::State& state) { BM_Read<CRspTodayOrderST>(state, TodayOrderSTReply); }
void BM_PortfolIO(benchmark::State& state) { BM_Read<CRspPortfolIO>(state, PortfolioReply); }
// The same replies through the Qt path that every other reply takes, for comparison.
void BM_TodayOrderST_QtPath(benchmark::State& state)
{
    BM_Read<CRspTodayOrderST>(state, TodayOrderSTReply, TradeReplyAccess::ParseThroughQt);
}
void BM_PortfolIO_QtPath(benchmark::State& state)
{
    BM_Read<CRspPortfolIO>(state, PortfolioReply, TradeReplyAccess::ParseThroughQt);
}

} // namespace

BENCHMARK(BM_TodayOrderST)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortfolIO)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodayOrderST_QtPath)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortfolIO_QtPath)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
