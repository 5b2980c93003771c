// Market lists sorted by the quote server: the request as the loopback quote server reads
// it, which answers count, and how the answer's instrument texts become keys.
#include "CSortListReq.h"
#include "InstrumentListText.h"
#include "LogRecorder.h"
#include "QuoteApiLoopback.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using Market::EMarketType;

// The table the GUI's quote area installs.
std::unordered_map<int, std::string> GuiSortMap()
{
    return {{6, "LastPrice"}, {13, "Updown"},   {14, "UpdownValue"}, {15, "UpDownYear"}, {19, "TurnRate"},
            {20, "Amplitude"}, {21, "PERatio"}, {22, "TotalValue"},  {32, "Volume"},     {33, "Amount"}};
}

QString Text(const instrument_key& key)
{
    return key.exchange + QLatin1Char('/') + key.code + (key.name.isEmpty() ? QString() : QLatin1Char('/') + key.name);
}

// What Signal_RecvSortList delivered, as text.
class Received : public QObject
{
public:
    Received()
    {
        connect(CSortListReq::GetInstance(), &CSortListReq::Signal_RecvSortList, this,
                [this](const std::vector<instrument_key>& keys, EMarketType type, int key, int order) {
                    QStringList texts;
                    for (const instrument_key& k : keys)
                        texts << Text(k);
                    lists << QStringLiteral("%1 %2 %3: ").arg(int(type)).arg(key).arg(order) + texts.join(',');
                });
    }
    QStringList lists;
};

class SortList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.clearAnswers();
        CSortListReq::GetInstance()->InitSortMap(GuiSortMap());
    }
    void TearDown() override { server.clearAnswers(); }

    QList<QuoteRequest> Asked() const
    {
        return server.requests(
            [](const QuoteRequest& r) { return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList; });
    }

    static QByteArray Answer(const QuoteRequest& request, std::initializer_list<const char*> texts)
    {
        quote::ResponseInstrumentList body;
        for (const char* text : texts)
            body.add_instrumentdata(text);
        return QuoteTestServer::reply(request, body);
    }

    QuoteTestServer& server = QuoteCenterTest::QuoteApiLoopback::Instance().server();
};

TEST_F(SortList, RequestsNameTheListsCodesAndTheColumnsSortFieldAsOneShot)
{
    struct Case
    {
        int type;
        int key;
        int order;
        const char* market;
        const char* industry;
        const char* field;
    };
    const Case cases[] = {
        {32, 32, 1, "OWNSORTMARKET", "KestSELECTUS", "Volume"},
        {31, 13, 0, "OWNSORTMARKET", "KestSELECTCHINA", "Updown"},
        {33, 33, 1, "OWNSORTMARKET", "KestSELECTHK", "Amount"},
        {3, 6, 0, "HKSE", "MBD", "LastPrice"},
        {7, 22, 1, "HKEX", "HKEX_ST", "TotalValue"},
        {0, 19, 0, "NYSE", "", "TurnRate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market + std::string("/") + c.industry);
        const int before = Asked().size();
        CSortListReq::GetInstance()->Request(static_cast<EMarketType>(c.type), c.key, c.order);
        ASSERT_TRUE(server.waitFor(
            [](const QuoteRequest& r) { return r.msgId == vexaproto::Msg_Quotation_ReqInstrumentList; }, before + 1));
        const QuoteRequest sent = Asked().last();
        EXPECT_EQ(sent.market(), c.market);
        EXPECT_EQ(sent.text("Industry"), c.industry);
        EXPECT_EQ(sent.number("LastUpdateTime"), -1);
        EXPECT_EQ(sent.number("StartID"), 0);
        EXPECT_EQ(sent.number("EndID"), -1);
        EXPECT_EQ(sent.text("SortField"), c.field);
        EXPECT_EQ(sent.number("OrderBy"), c.order);
        EXPECT_EQ(sent.sub(), quote::SubNone);
    }

    // A column without a sort field sends nothing; neither does any column after an empty table.
    const int before = Asked().size();
    CSortListReq::GetInstance()->Request(Market::SELECT_US, 7, 1);
    CSortListReq::GetInstance()->InitSortMap({});
    CSortListReq::GetInstance()->Request(Market::SELECT_US, 32, 1);
    QTest::qWait(200); // nothing is sent
    EXPECT_EQ(Asked().size(), before);
}

TEST_F(SortList, OnlyTheLatestRequestsAnswerCountsAndItsTextsBecomeKeysInServerOrder)
{
    // Answers are held until asked for, to choose their order.
    QList<QuoteRequest> held;
    server.setAnswer(vexaproto::Msg_Quotation_ReqInstrumentList, [&held](const QuoteRequest& r) {
        held << r;
        return QList<QByteArray>{};
    });
    auto waitHeld = [&held](int count) { return QTest::qWaitFor([&] { return held.size() >= count; }, 15000); };
    Received received;
    CSortListReq& sorter = *CSortListReq::GetInstance();

    // Two requests: the answer to the first comes last and is dropped.
    sorter.Request(Market::HK_MAIN_BOARD, 6, 0);
    sorter.Request(Market::SELECT_CHINA, 13, 1);
    ASSERT_TRUE(waitHeld(2));
    server.send(Answer(held[1], {"600000.SH", "000001.SZ", "NODOT", ".SZ", "000002.", "", "300750.SZ.X"}));
    server.send(Answer(held[0], {"00700"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.lists.size() == 1; }, 15000));
    QTest::qWait(200); // the earlier request's answer, sent last, is not passed on
    EXPECT_EQ(received.lists, QStringList{"31 13 1: SH/600000,SZ/000001,SZ/300750"});

    // Market lists take the list's exchange and drop a suffix; an empty answer is an empty list.
    sorter.Request(Market::HK_MAIN_BOARD, 32, 0);
    ASSERT_TRUE(waitHeld(3));
    server.send(Answer(held[2], {"00700", "00005.HK", "01810"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.lists.size() == 2; }, 15000));
    sorter.Request(Market::NASDAQ_LIST, 33, 1);
    ASSERT_TRUE(waitHeld(4));
    server.send(Answer(held[3], {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.lists.size() == 3; }, 15000));
    EXPECT_EQ(received.lists.mid(1), (QStringList{"3 32 0: HKSE/00700,HKSE/00005,HKSE/01810", "1 33 1: "}));

    // A refused answer gives nothing.
    sorter.Request(Market::NASDAQ_LIST, 6, 1);
    ASSERT_TRUE(waitHeld(5));
    quote::ResponseInstrumentList body;
    body.add_instrumentdata("AAPL");
    KestTest::LogRecorder log;
    server.send(QuoteTestServer::envelope(held[4].reqId, vexaproto::Msg_Quotation_RspInstrumentList, &body, 9, "busy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtWarningMsg).filter("refused").isEmpty(); }, 15000));
    EXPECT_EQ(received.lists.size(), 3);
    // A click on a column without a field between a request and its answer sends nothing,
    // and the answer keeps the description of the request it answers.
    sorter.Request(Market::NYSE_LIST, 14, 0);
    sorter.Request(Market::SELECT_US, 99, 0);
    ASSERT_TRUE(waitHeld(6));
    server.send(Answer(held[5], {"IBM"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.lists.size() == 4; }, 15000));
    QTest::qWait(100); // nothing more is asked or passed on

    EXPECT_EQ(received.lists.mid(3), QStringList{"0 14 0: NYSE/IBM"});
    EXPECT_EQ(held.size(), 6);
}

TEST(SortListText, InstrumentTextsBecomeKeysOrAreLeftOut)
{
    struct Case
    {
        const char* text;
        int type;
        const char* key; // exchange/code; null: left out
    };
    const Case cases[] = {
        {"000001.SZ", 31, "SZ/000001"},
        {"AAPL.NASDAQ", 32, "NASDAQ/AAPL"},
        {"00700.HKSE", 33, "HKSE/00700"},
        {"BK1001.USSECTOR", 34, "USSECTOR/BK1001"},
        {"BK2001.HKSECTOR.extra", 35, "HKSECTOR/BK2001"},
        {"00700", 3, "HKSE/00700"},
        {"00700.HK", 4, "HKSE/00700"},
        {"BRK.A", 0, "NYSE/BRK"},
        {"600000", 18, "SH/600000"},
        {"HSI2406", 7, "HKEX/HSI2406"},
        {"X", 12, "/X"}, // a type without a market code
        {"腾讯.HKSE", 33, "HKSE/腾讯"},
        {"NODOT", 31, nullptr},
        {".SZ", 32, nullptr},
        {"000001.", 33, nullptr},
        {"000001..SZ", 31, nullptr},
        {"", 31, nullptr},
        {"", 3, nullptr},
        {".HK", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.type));
        instrument_key key("KEPT", "1", "name");
        const bool made = InstrumentKeyOfListText(c.text, static_cast<EMarketType>(c.type), key);
        EXPECT_EQ(made, c.key != nullptr);
        EXPECT_EQ(Text(key), c.key ? QString::fromUtf8(c.key) : QStringLiteral("KEPT/1/name"));
    }
}

} // namespace
