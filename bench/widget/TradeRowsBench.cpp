// Turning a reply of today's orders into the rows of the ordinary and the fast-trade list
// and emitting them to a listener, as the standard account's sender does, against reading
// the same reply alone, in the same run. The counters hold each one's time per reply and
// the ratio (goal: at most 1.5). Times are the thread's CPU time, which a loaded machine
// disturbs less than wall time.
#include "CBaseDataManage.h"
#include "CRspTodayOrder.h"
#include "ThreadCpuClock.h"
#include "TradeReplyAccess.h"
#include "TradeReplyRecords.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using KestBench::ThreadCpuClock;

// Every field the standard record reads, as the back end words them.
std::string TodayOrderReply(int orders)
{
    std::string body = R"({"status":0,"info":"ok","data":{"list":[)";
    for (int i = 0; i < orders; ++i) {
        if (i > 0)
            body += ',';
        body += R"({"order_no":")" + std::to_string(100000 + i)
                + R"(","bs_flag":"B","bs_desc":"买入","order_type":"L","order_type_desc":"限价单",)"
                  R"("input_channel":"PC","order_status":"2","order_status_desc":"等待成交","order_sub_status":"",)"
                  R"("reject_reason":"","create_time":"2024-05-08 09:31:02","updated_time":"2024-05-08 09:31:05",)"
                  R"("symbol":"00700","name":"腾讯控股","exchange":"HKEX","market":")"
                + (i % 3 == 0 ? "NASDAQ" : "HKSE")
                + R"(","level":"1","ei":"1","ccy":"HKD","ccy_name":"港币","price":"388.200","qty":")"
                + std::to_string(1000 + 100 * i)
                + R"(","exec_price":"0.000","exec_qty":"0","outstand_qty":"100","avail_sell_qty":"0",)"
                  R"("enable_cancel":"1","tif":"DAY","icon":{"level":"A","loan_percent":"60"}})";
    }
    return body + "]}}";
}

void BM_TodayRows(benchmark::State& state)
{
    using Clock = ThreadCpuClock;
    const int orders = int(state.range(0));
    const std::string body = TodayOrderReply(orders);
    CRspTodayOrder reply;
    TradeReplyAccess::Parse(reply, body, nullptr);
    if (reply.status != 0.0 || int(reply.list.size()) != orders)
        state.SkipWithError("the reply does not read");

    CBaseDataManage* manager = CBaseDataManage::GetInstance();
    int rowsSeen = 0;
    const auto listener = QObject::connect(manager, &CBaseDataManage::sigTodayAll,
                                           [&](const QVector<QStringList>& rows, const QVector<EntrustInfos>&) {
                                               rowsSeen = rows.size();
                                           });
    const auto fastListener = QObject::connect(manager, &CBaseDataManage::sigFastTodayAll,
                                               [&](const QVector<QStringList>& rows, const QVector<EntrustInfos>&) {
                                                   benchmark::DoNotOptimize(rows.size());
                                               });
    // Both take turns, so that both meet the same load on a shared machine.
    Clock::duration reading{};
    Clock::duration building{};
    for (auto _ : state) {
        const auto start = Clock::now();
        TradeReplyAccess::Parse(reply, body, nullptr);
        benchmark::DoNotOptimize(reply.status);
        const auto middle = Clock::now();
        const QVector<STodayEntrust> records = TradeReplyRecords::Map<STodayEntrust>(
            reply.list, TradeReplyRecords::TodayEntrustWithFills<CRspTodayOrder::StTodayOrder>);
        manager->BuildTodayList(records);
        manager->BuildFastTodayList(records);
        const auto end = Clock::now();
        reading += middle - start;
        building += end - middle;
    }
    QObject::disconnect(listener);
    QObject::disconnect(fastListener);
    if (rowsSeen != orders)
        state.SkipWithError("not every order gave a row");
    const double replies = double(state.iterations());
    const double readingUs = std::chrono::duration<double, std::micro>(reading).count() / replies;
    const double buildingUs = std::chrono::duration<double, std::micro>(building).count() / replies;
    state.counters["read_us"] = readingUs;
    state.counters["build_emit_us"] = buildingUs;
    state.counters["ratio"] = readingUs > 0 ? buildingUs / readingUs : 0;
}

} // namespace

BENCHMARK(BM_TodayRows)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
