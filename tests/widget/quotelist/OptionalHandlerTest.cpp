// The watch-list toggle of the stock page against the loopback watch-list back end.
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "COptionalHandler.h"
#include "CToast.h"
#include "FrameTestSupport.h"
#include "QuoteListWorld.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using QuoteListTest::QuoteListWorld;

// Fixture that writes the signals of the hub and of the instrument list into one shared log.
// Because both senders append to m_events, a test can check the order across them and not just
// that each one fired.
class OptionalHandlerTest : public QuoteListWorld
{
protected:
    void SetUp() override
    {
        QuoteListWorld::SetUp();
        // The returned events are dropped on purpose: taking them empties the record, so the click
        // check counts only clicks made by the test itself.
        WidgetTest::TakeAnalyticsEvents();
        // Both routes accept by default. A test that needs a refusal or a slow answer routes the
        // same path again after SetUp.
        for (const char* path : {"/optional/add", "/optional/del"})
            users().route("POST", path, HttpReply::json(R"({"status":0,"info":"ok","data":{"updated_time":"1"}})"));
        CGlobalSignal* hub = CGlobalSignal::GetInstance();
        CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
        m_watch << QObject::connect(hub, &CGlobalSignal::Signal_ChangeOptinal, [this](bool added) {
            m_events << (added ? QStringLiteral("hub added") : QStringLiteral("hub removed"));
        });
        m_watch << QObject::connect(lists, &CInstrumentListCenter::Signal_Add_One_Optional,
                                    [this](const instrument_key& key) { m_events << "list add " + key.code; });
        m_watch << QObject::connect(lists, &CInstrumentListCenter::Signal_Del_One_Optional,
                                    [this](const instrument_key& key) { m_events << "list del " + key.code; });
    }

    void TearDown() override
    {
        // The hub and the list centre are singletons that outlive the fixture, while the slots
        // hold its this pointer. Left connected, they would write into a destroyed m_events during
        // the next test.
        for (const QMetaObject::Connection& connection : m_watch)
            QObject::disconnect(connection);
        QuoteListWorld::TearDown();
    }

    // SltOptional takes no argument and acts on the instrument set here. Removing the key can
    // itself leave entries in m_events, so callers clear the log after Show, not before it.
    static void Show(const instrument_key& key)
    {
        CGlobalVar::GetInstance()->SetInstrument(key);
        // Each case starts outside the watch list.
        CInstrumentListCenter::GetInstance()->DelOneOptional(key);
    }

    static QList<HttpRequestRecord> At(const QByteArray& path)
    {
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord& request : users().requests())
            if (request.path == path)
                found << request;
        return found;
    }

    // With any number of toasts but one, the result is a count such as "2 toasts", so a failed
    // comparison says what was on screen instead of crashing on an empty list.
    static QString OnlyToastText()
    {
        const QList<CToast*> toasts = Toasts();
        return toasts.size() == 1 ? ToastText(toasts.front())->text() : QStringLiteral("%1 toasts").arg(toasts.size());
    }

    QStringList m_events;
    QList<QMetaObject::Connection> m_watch;
};

TEST_F(OptionalHandlerTest, SymbolsNameTheMarketGroupWithTheHongKongListCode)
{
    // A Hong Kong code shorter than five characters gets one zero in front and is not padded to
    // full length: "0700" gives 00700 but "700" gives 0700. Five-digit codes stay as they are, the
    // exchange name matches in either case, and an exchange without a group, such as XETRA, keeps
    // the bare dot.
    const struct
    {
        const char* exchange;
        const char* code;
        const char* symbol;
    } cases[] = {
        {"HKSE", "0700", "00700.HKEX"}, {"hkse", "700", "0700.HKEX"},   {"HKSE", "00700", "00700.HKEX"},
        {"GEM", "8083", "08083.HKEX"},  {"HKSE", "80737", "80737.HKEX"}, {"NASDAQ", "AAPL", "AAPL.US"},
        {"SZ", "000001", "000001.SZA"}, {"SH", "600", "600.SHA"},        {"HKEX", "1234", "1234.FU"},
        {"XETRA", "SAP", "SAP."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COptionalHandler::OptionalSymbol(instrument_key(c.exchange, c.code)), QLatin1String(c.symbol))
            << c.exchange << " " << c.code;
}

TEST_F(OptionalHandlerTest, AddThenDeleteTellsTheBackEndTheHubAndTheWatchList)
{
    const struct
    {
        const char* exchange;
        const char* code;
        const char* symbol;
    } cases[] = {{"HKSE", "0700", "00700.HKEX"}, {"NASDAQ", "AAPL", "AAPL.US"}, {"SZ", "000001", "000001.SZA"}};
    COptionalHandler handler;
    // An arbitrary spot, checked again on the toast below to show that the handler passes its
    // position on.
    handler.m_toastPos = QPoint(310, 220);
    CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const instrument_key key(c.exchange, c.code);
        Show(key);
        // Requests and events of Show and of the previous round are dropped here, so the size
        // checks below count this round alone.
        users().clearRequests();
        m_events.clear();

        handler.SltOptional();
        // The list changes once the back end has answered, so membership is the sign that the
        // whole round trip is over.
        ASSERT_TRUE(WaitFor([&] { return lists->HasOptional(key.exchange, key.code); }));
        ASSERT_EQ(At("/optional/add").size(), 1);
        const QMap<QString, QString> added = At("/optional/add").front().form();
        EXPECT_EQ(added.value("symbol"), QLatin1String(c.symbol));
        EXPECT_EQ(added.value("token"), QLatin1String(kToken));
        // value() gives an empty string for a missing field too; contains() is what tells a field
        // sent empty from one not sent.
        EXPECT_TRUE(added.contains("top") && added.value("top").isEmpty());
        EXPECT_EQ(OnlyToastText(), QStringLiteral("成功添加自选"));
        EXPECT_EQ(Toasts().front()->pos(), QPoint(310, 220));
        EXPECT_EQ(m_events, QStringList({"hub added", QStringLiteral("list add ") + c.code}));
        CloseToasts();

        // Pinned instruments leave the pinned block before they leave the list.
        lists->addInstrumentTop(key);
        // The same slot now deletes, because the instrument is in the list: the direction comes
        // from the list's state and not from the caller.
        handler.SltOptional();
        ASSERT_TRUE(WaitFor([&] { return !lists->HasOptional(key.exchange, key.code); }));
        ASSERT_EQ(At("/optional/del").size(), 1);
        EXPECT_EQ(At("/optional/del").front().form().value("symbol"), QLatin1String(c.symbol));
        EXPECT_FALSE(lists->GetInstrumentIsTop(key));
        EXPECT_EQ(OnlyToastText(), QStringLiteral("成功删除自选"));
        // The log was not cleared after the add, so it holds all four entries. In both directions
        // the hub is told before the list.
        EXPECT_EQ(m_events, QStringList({"hub added", QStringLiteral("list add ") + c.code, "hub removed",
                                         QStringLiteral("list del ") + c.code}));
        CloseToasts();

        QStringList clicks;
        // Taking the events in each round keeps the expected list at two clicks, one per
        // direction, for the current code.
        for (const QJsonObject& event : WidgetTest::TakeAnalyticsEvents())
            clicks << event.value("properties").toObject().value("click_module").toString() + " "
                          + event.value("properties").toObject().value("contract").toString();
        EXPECT_EQ(clicks, QStringList({QStringLiteral("添加自选 ") + c.code, QStringLiteral("删除自选 ") + c.code}));
    }
}

TEST_F(OptionalHandlerTest, ARefusalShowsTheServersTextLiterallyAndChangesNothing)
{
    // The text carries a tag and an ampersand, so a label that read it as rich text would show
    // something else. text() returns the source string either way, which is why the format is
    // checked as well.
    const QString refusal = QStringLiteral("<b>自选已满</b> & 50");
    users().route("POST", "/optional/add",
                  HttpReply::json(QJsonDocument(QJsonObject{{"status", 1203}, {"info", refusal}}).toJson()));
    const instrument_key key("NASDAQ", "TSLA");
    Show(key);
    m_events.clear();
    COptionalHandler handler;
    handler.SltOptional();
    // The toast is the one visible effect of a refusal. Waiting for it makes sure the answer was
    // handled before the checks that nothing changed.
    ASSERT_TRUE(WaitFor([] { return !Toasts().isEmpty(); }));
    EXPECT_EQ(OnlyToastText(), refusal);
    EXPECT_EQ(ToastText(Toasts().front())->textFormat(), Qt::PlainText);
    EXPECT_FALSE(CInstrumentListCenter::GetInstance()->HasOptional(key.exchange, key.code));
    EXPECT_TRUE(m_events.isEmpty()) << m_events.join(", ").toStdString();
}

TEST_F(OptionalHandlerTest, QuickClicksOnTwoInstrumentsEachActOnTheirOwn)
{
    // The first instrument's answer comes last.
    users().route("POST", "/optional/add", [](const HttpRequestRecord& request) {
        HttpReply reply = HttpReply::json(R"({"status":0,"info":"ok","data":{}})");
        // Holding back the answer for 0005 by 400 ms makes the answers arrive in the opposite
        // order to the clicks.
        if (request.form().value("symbol") == QLatin1String("00005.HKEX"))
            reply.delayMs = 400;
        return reply;
    });
    const instrument_key first("HKSE", "0005");
    const instrument_key second("NYSE", "BABA");
    // Both keys are taken out of the list first, so each click is an add. The second call leaves
    // BABA as the current instrument, hence the explicit SetInstrument before each click.
    Show(first);
    Show(second);
    m_events.clear();
    COptionalHandler handler;
    CGlobalVar::GetInstance()->SetInstrument(first);
    handler.SltOptional();
    CGlobalVar::GetInstance()->SetInstrument(second);
    // By the time either answer arrives, BABA is current. The handler therefore has to act on the
    // key each request was sent for; reading the current instrument on arrival would add BABA
    // twice.
    handler.SltOptional();

    CInstrumentListCenter* lists = CInstrumentListCenter::GetInstance();
    // Each accepted add logs two entries, so four mean that both answers were handled.
    ASSERT_TRUE(WaitFor([&] { return m_events.size() == 4; }));
    EXPECT_EQ(m_events, QStringList({"hub added", "list add BABA", "hub added", "list add 0005"}));
    EXPECT_TRUE(lists->HasOptional(first.exchange, first.code));
    EXPECT_TRUE(lists->HasOptional(second.exchange, second.code));
}

} // namespace
