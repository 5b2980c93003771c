// The quote codec's full decode of a server frame (envelope, internal rows, exported reply, and
// its destruction) against protobuf's own parse of the same bytes (envelope, then the body
// message), in the same run. The counters hold each one's time per frame and the ratio.
#include "VornQtDataModuleMarket.h"

#include "base.pb.h"
#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace {

// A snapshot row as a full quote page receives it: every scalar and `levels` price levels.
void FillDyna(quote::Dyna& row, int levels, int seed)
{
    // The values are fixed, so repeated runs encode the same row. Only the time, the highest price
    // and the volume move with the seed, which keeps the rows of one push from being identical.
    row.set_tradingday(20240103);
    row.set_time(93000 + seed);
    row.set_highestprice(388.2 + seed);
    row.set_lowestprice(371.4);
    row.set_lastprice(380.6);
    row.set_volume(18234500 + seed);
    row.set_amount(6934718432.5);
    row.set_tickcount(53211);
    // A level is spread over four parallel lists and found by the same index in each: i = 1 gives
    // 2000 bid at 380.4 and 1800 offered at 381.0.
    for (int i = 0; i < levels; ++i) {
        row.add_buyprice(380.6 - 0.2 * i);
        row.add_buyvolume(1000 * (i + 1));
        row.add_sellprice(380.8 + 0.2 * i);
        row.add_sellvolume(900 * (i + 1));
    }
    row.set_averageprice(379.9);
    row.set_wk52high(420.0);
    row.set_wk52low(260.2);
    row.set_peratio(18.3);
    row.set_orderdirection(quote::Order_Out);
    row.set_closeprice(376.0);
    row.set_bidprice(380.6);
    row.set_askprice(380.8);
    row.set_turnoverrate(0.19);
    row.set_sa(4.47);
    row.set_limitup(0);
    row.set_limitdown(0);
    row.set_cirstock(9.5e9);
    row.set_totstock(9.5e9);
    row.set_cirval(3.6e12);
    row.set_totval(3.6e12);
    row.set_nav(3.9);
    row.set_ratio(1.1);
    row.set_committee(-12.5);
    row.set_pes(20.1);
    row.set_wp(9.1e6);
    row.set_np(9.0e6);
    row.set_z(301);
    row.set_d(180);
    row.set_p(20);
    row.set_tradevol(1200);
    row.set_lasttradevol(300);
    row.set_yearupdown(12.5);
    row.set_lsttrddate("20991231");
}

// Builds the wire form from the inside out: the body is serialized first and stored as plain bytes
// in the envelope, so a reader has to parse twice.
std::string Frame(int32_t msgID, const google::protobuf::MessageLite& body)
{
    vexaproto::BaseMsg envelope;
    envelope.mutable_head()->set_reqid(10001);
    envelope.mutable_head()->set_msgid(static_cast<vexaproto::EnumMsgID>(msgID));
    envelope.mutable_body()->set_msgdata(body.SerializeAsString());
    const std::string bytes = envelope.SerializeAsString();
    // The length counts the envelope without the prefix itself; an envelope of 300 bytes gets the
    // prefix 00 00 01 2C.
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    // The braces make a string of exactly four chars, zero bytes included; each cast keeps the low
    // eight bits of its shift, highest byte first.
    std::string frame{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return frame + bytes;
}

struct Fixture
{
    std::string frame;
    // The body's type is lost once it is serialized, so the fixture carries the parse function of
    // the matching message.
    bool (*rawParse)(const std::string& msgData);
};

template <class Message>
bool RawParse(const std::string& msgData)
{
    // A new message on each call puts its construction and destruction inside the timed span, as
    // CodecDecode does with its reply.
    Message message;
    const bool ok = message.ParseFromArray(msgData.data(), static_cast<int>(msgData.size()));
    benchmark::DoNotOptimize(message);
    return ok;
}

// Built on the first call, which main makes while registering, so no fixture is made on the clock.
// The map is const and static, so references into it hold for the whole run.
const std::map<std::string, Fixture>& Fixtures()
{
    static const std::map<std::string, Fixture> fixtures = [] {
        std::map<std::string, Fixture> all;

        quote::ResponseDyna snapshot;
        FillDyna(*snapshot.add_dynadata(), 10, 0);
        snapshot.set_sub(quote::SubOn);
        all["Snapshot10Levels"] = {Frame(vexaproto::Msg_Quotation_RspDyna, snapshot), &RawParse<quote::ResponseDyna>};

        quote::ResponseDyna push;
        // The index is the seed: the last of the 50 rows has the time 93049 and a volume 49 above
        // the first.
        for (int i = 0; i < 50; ++i)
            FillDyna(*push.add_dynadata(), 5, i);
        push.set_sub(quote::SubOn);
        all["Push50Rows"] = {Frame(vexaproto::Msg_Quotation_RspDyna, push), &RawParse<quote::ResponseDyna>};

        quote::ResponseKline kline;
        for (int i = 0; i < 500; ++i) {
            quote::Kline* bar = kline.add_klinedata();
            bar->set_tradingday(20230101 + i);
            bar->set_time(1672531200 + 86400 * i);
            // The differing remainders vary the four prices from bar to bar: bar 8 has high 102.5,
            // open 103.25, low 101 and close 100.75.
            bar->set_high(101.5 + i % 7);
            bar->set_open(100.25 + i % 5);
            bar->set_low(99.0 + i % 3);
            bar->set_close(100.75 + i % 4);
            bar->set_volume(1000000 + 37 * i);
            bar->set_amount(1.0e8 + 3700.5 * i);
            bar->set_tickcount(5000 + i);
        }
        kline.set_sub(quote::SubNone);
        all["KLine500Bars"] = {Frame(vexaproto::Msg_Quotation_RspKline, kline), &RawParse<quote::ResponseKline>};
        return all;
    }();
    return fixtures;
}

bool ProtobufParse(const Fixture& fixture)
{
    vexaproto::BaseMsg message;
    // Steps over the four prefix bytes, which are not protobuf. The body is parsed only if the
    // envelope was, since its bytes come out of that message.
    const bool ok = message.ParseFromArray(fixture.frame.data() + 4, static_cast<int>(fixture.frame.size() - 4))
        && fixture.rawParse(message.body().msgdata());
    benchmark::DoNotOptimize(message);
    return ok;
}

bool CodecDecode(const Fixture& fixture)
{
    // Codec and reply are local, so nothing is reused between frames and both are destroyed before
    // the caller reads the clock again.
    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply reply;
    // The codec gets the frame with its prefix, unlike ProtobufParse.
    const bool ok = codec.DeserializeQuoteResponse(fixture.frame.data(), uint32_t(fixture.frame.size()), reply);
    benchmark::DoNotOptimize(reply);
    return ok;
}

// Both decoders take turns in short batches, so that both meet the same machine load (this
// machine is shared); the counters give each one's time per frame and their ratio.
void BM_Decode(benchmark::State& state, const std::string& name)
{
    using Clock = std::chrono::steady_clock;
    // Sixteen decodes between clock readings spread the cost of reading the clock.
    constexpr int kBatch = 16;
    const Fixture& fixture = Fixtures().at(name);
    Clock::duration protobuf{};
    Clock::duration codec{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            if (!ProtobufParse(fixture))
                state.SkipWithError("fixture does not parse");
        }
        // One reading ends protobuf's span and starts the codec's, so no time falls between the
        // two.
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            if (!CodecDecode(fixture))
                state.SkipWithError("fixture does not decode");
        }
        const auto end = Clock::now();
        protobuf += middle - start;
        codec += end - middle;
    }
    // Both decoders handle a full batch per iteration, so one frame count divides both sums: 200
    // iterations are 3200 frames each.
    const double frames = double(state.iterations()) * kBatch;
    const double protobufUs = std::chrono::duration<double, std::micro>(protobuf).count() / frames;
    const double codecUs = std::chrono::duration<double, std::micro>(codec).count() / frames;
    state.counters["protobuf_us"] = protobufUs;
    state.counters["codec_us"] = codecUs;
    // Below 1 the codec is the faster: 1.5 us against 2 us gives 0.75. A protobuf time of zero
    // gives 0 instead of a division by zero.
    state.counters["ratio"] = protobufUs > 0 ? codecUs / protobufUs : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The fixture's name is both the end of the benchmark's name and the argument BM_Decode looks
    // it up by, so a new map entry is enough to add a case.
    for (const auto& [name, fixture] : Fixtures())
        benchmark::RegisterBenchmark(("BM_Decode/" + name).c_str(), BM_Decode, name)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
