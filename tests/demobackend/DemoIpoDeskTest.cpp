// The demo's new-share applications: what the subscription history reads per type, and
// applications and revocations that change the records of one account only.
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoIpoDesk.h"
#include "DemoMarketClock.h"
#include "DemoTestData.h"

#include "CRspIPOLists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A body that is not a JSON object yields an empty object, in which a missing field reads as 0, an
// empty string or an empty array.
QJsonObject Answer(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// GoogleTest builds a new fixture for each test, so an application or revocation made in one test
// never shows in another. Within a test the desk keeps its state from call to call.
class DemoIpoDeskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
        // A fatal failure in SetUp keeps the test body from running, so no test reaches a desk
        // that was not made.
        ASSERT_TRUE(data) << error.toStdString();
        const QJsonArray offers =
            data->routes.value("POST /trade/ipolists").value("data").toObject().value("list").toArray();
        ASSERT_EQ(offers.size(), 2);
        // The clock is fixed at 09:30:05 on 2026-12-16, which lets the tests compare cancel_time
        // and created_time with exact strings.
        desk = std::make_unique<KestDemo::DemoIpoDesk>(
            data->ipo, offers, [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5)); });
    }

    // Reads one account's records of one type: "1" for standing applications, "2" for revoked
    // ones. The page size of 100 is far above the handful of records here, so the whole list comes
    // in one page. A bad status is reported, but the list is still returned.
    QJsonArray List(const char* token, const char* type)
    {
        const QJsonObject reply =
            Answer(desk->Orders({{"token", token}, {"type", type}, {"page", "1"}, {"page_size", "100"}}));
        EXPECT_EQ(reply["status"].toDouble(), 0);
        return reply["data"].toObject()["list"].toArray();
    }

    // Keeps the order of the reply, so comparing with a list of symbols checks the order of the
    // records as well as their presence.
    QStringList Symbols(const char* token, const char* type)
    {
        QStringList symbols;
        for (const QJsonValue& record : List(token, type))
            symbols << record.toObject()["symbol"].toString();
        return symbols;
    }

    std::unique_ptr<KestDemo::DemoIpoDesk> desk;
};

TEST_F(DemoIpoDeskTest, ApplicationsCoverEveryResult)
{
    QStringList statuses;
    for (const QJsonValue& record : List("a", "1"))
        statuses << record.toObject()["status"].toString();
    // The order follows the records: 02150 and 02015 have "0", 09868 "1", 06618 "2" and 01810 "7".
    EXPECT_EQ(statuses, QStringList({"0", "0", "1", "2", "7"}));
    EXPECT_EQ(Symbols("a", "2"), QStringList({"09988"}));

    // Pages count from 1. With two records a page, page 2 holds the third and fourth of the five,
    // so it starts at 09868, while total still counts all five.
    const QJsonObject second =
        Answer(desk->Orders({{"token", "a"}, {"type", "1"}, {"page", "2"}, {"page_size", "2"}}));
    EXPECT_EQ(second["data"].toObject()["list"].toArray().at(0).toObject()["symbol"].toString(), "09868");
    EXPECT_EQ(second["data"].toObject()["page_info"].toObject()["total"].toInt(), 5);
    for (const QMap<QString, QString>& bad : {QMap<QString, QString>{{"type", "3"}},
                                              QMap<QString, QString>{{"type", "1"}, {"page", "0"}},
                                              QMap<QString, QString>{{"type", "1"}, {"page_size", "x"}}})
        EXPECT_NE(Answer(desk->Orders(bad))["status"].toDouble(), 0);
}

TEST_F(DemoIpoDeskTest, RevocationMovesTheApplicationOfThatAccount)
{
    // The cases run in order on one desk: "only once" repeats the form of "revoked" and is refused
    // because that one has already taken effect.
    struct Case
    {
        const char* label;
        QMap<QString, QString> form;
        // The status expected in the reply: 0 when the revocation is done, 2 when the application
        // cannot be revoked, 3 when the trade token is absent.
        double status;
    } cases[] = {
        {"no trade token", {{"token", "a"}, {"exchange", "HKEX"}, {"symbol", "02150"}}, 3},
        {"not revocable on line", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "09868"}}, 2},
        {"other exchange", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "US"}, {"symbol", "02150"}}, 2},
        {"revoked", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "02150"}}, 0},
        {"only once", {{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"}, {"symbol", "02150"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Answer(desk->Cancel(c.form))["status"].toDouble(), c.status);
    }
    // Just the one accepted revocation shows: 02150 has left the applications and stands first
    // among the revoked, ahead of the older 09988. The refused forms changed nothing.
    EXPECT_EQ(Symbols("a", "1"), QStringList({"02015", "09868", "06618", "01810"}));
    EXPECT_EQ(Symbols("a", "2"), QStringList({"02150", "09988"}));
    EXPECT_EQ(List("a", "2").at(0).toObject()["cancel_time"].toString(), "2026-12-16 09:30:05");
    // Account b starts with the same records as a and must keep all five applications, which shows
    // that the desk holds records per token.
    EXPECT_EQ(Symbols("b", "1").size(), 5);
    EXPECT_EQ(Symbols("b", "2"), QStringList({"09988"}));
}

TEST_F(DemoIpoDeskTest, AnApplicationJoinsTheApplicationsOfThatAccount)
{
    // Builds a complete form for account a, so that each case differs from an acceptable one only
    // in the values it names.
    const auto form = [](const char* symbol, const char* qty, const char* ratio) {
        return QMap<QString, QString>{{"token", "a"}, {"tradeToken", "t"}, {"exchange", "HKEX"},
                                      {"symbol", symbol}, {"qty", qty}, {"loan_ratio", ratio}};
    };
    // The same form succeeds below under "applied", so the absent trade token alone accounts for
    // status 3.
    QMap<QString, QString> untraded = form("09866", "200", "0");
    untraded.remove("tradeToken");
    // Order matters here too: "one awaiting allotment already" is refused only because "applied"
    // came before it. Its quantity differs, so it is the offer that counts, not an identical form.
    struct Case
    {
        const char* label;
        QMap<QString, QString> form;
        double status;
    } cases[] = {
        {"no trade token", untraded, 3},
        {"no such offer", form("00700", "100", "0"), 2},
        {"not one of the levels", form("09866", "300", "0"), 2},
        {"financed beyond the offer's ratio", form("09866", "200", "10"), 2},
        {"applied", form("09866", "200", "0"), 0},
        {"one awaiting allotment already", form("09866", "100", "0"), 2},
        {"the seeded one awaits allotment", form("02150", "500", "0"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Answer(desk->Add(c.form))["status"].toDouble(), c.status);
    }
    // Of the seven forms one was accepted, so the list grows by one record, placed first. The
    // refused ones leave no trace.
    EXPECT_EQ(Symbols("a", "1"), QStringList({"09866", "02150", "02015", "09868", "06618", "01810"}));
    // With a loan ratio of 0 the whole amount is paid in cash, hence a loan of 0.00.
    const QJsonObject cash = List("a", "1").at(0).toObject();
    EXPECT_EQ(cash["apply_qty"].toString(), "200");
    EXPECT_EQ(cash["apply_amt"].toString(), "7878.62");
    EXPECT_EQ(cash["loan_amt"].toString(), "0.00");
    EXPECT_EQ(cash["status"].toString(), "0");
    EXPECT_EQ(cash["allow_web_cancel"].toString(), "Y");
    EXPECT_EQ(cash["created_time"].toString(), "2026-12-16 09:30:05");
    EXPECT_EQ(Symbols("b", "1").size(), 5);

    // Once revoked, the offer may be applied for again, here financed as the seed is.
    ASSERT_EQ(Answer(desk->Cancel(form("02150", "", "")))["status"].toDouble(), 0);
    // A ratio of 90 is accepted for this offer, while 10 was too much for 09866: the limit belongs
    // to the offer. The assertion is fatal because the checks below read the record this call puts
    // first.
    ASSERT_EQ(Answer(desk->Add(form("02150", "2000", "90")))["status"].toDouble(), 0);
    const QJsonObject financed = List("a", "1").at(0).toObject();
    EXPECT_EQ(financed["symbol"].toString(), "02150");
    EXPECT_EQ(financed["apply_amt"].toString(), "39999.19");
    // The loan is 90% of the amount applied for: 39999.19 × 0.9 = 35999.271, rounded to 35999.27.
    EXPECT_EQ(financed["loan_amt"].toString(), "35999.27");
    EXPECT_EQ(financed["interest"].toString(), "24.16");
    EXPECT_EQ(financed["listing_date"].toString(), "2027-01-06");
}

// The offers the back end lists today, read through the client's reply: each open, closing
// and listing on a weekday, with the days from today to its close as "剩余".
TEST(DemoIpoOffersTest, TheOffersTellTheDaysFromTodayToTheirClose)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    KestDemo::DemoHttpService service(data, nullptr);
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(service.baseUrl() + "/trade/ipolists"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray("token=demo-token-900001")));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // Waiting runs the event loop, without which the reply could not arrive. After ten seconds
    // without one the test stops.
    ASSERT_TRUE(finished.wait(10000));
    const QDateTime now = KestDemo::DemoMarketClock::BrokerageNow();
    // The using declaration makes Parse callable from here, so the raw reply goes through the
    // client's own parser.
    struct Offers : CRspIPOLists
    {
        using CRspIPOLists::Parse;
    } offers;
    offers.Parse(reply->readAll().toStdString(), nullptr);
    ASSERT_TRUE(offers.Accepted()) << offers.message;
    ASSERT_EQ(offers.list.size(), 2u);
    for (const auto& [key, offer] : offers.list) {
        SCOPED_TRACE(key);
        const QDateTime close = QDateTime::fromString(QString::fromStdString(offer.close_time), "yyyy-MM-dd hh:mm:ss");
        const QDate listing = QDate::fromString(QString::fromStdString(offer.app_true_listing_date), Qt::ISODate);
        ASSERT_TRUE(close.isValid());
        // Both sides are compared as text in the same year-to-second layout, which sorts as time
        // does. This compares clock readings and leaves out the time zones the two values carry.
        EXPECT_GT(close.toString(Qt::ISODate), now.toString("yyyy-MM-ddThh:mm:ss")) << "still open";
        // Calendar days are counted, not spans of 24 hours: a close later today gives 0, and from
        // 2026-12-16 to 2026-12-28 gives 12 at any hour.
        EXPECT_EQ(offer.remaining_days, std::to_string(now.date().daysTo(close.date())));
        // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so at most 5 means no weekend.
        EXPECT_LE(close.date().dayOfWeek(), 5);
        EXPECT_LE(listing.dayOfWeek(), 5);
        // This also catches an unreadable listing date: its weekday is 0, which passes the check
        // above, but it sorts before every valid date.
        EXPECT_GT(listing, close.date());
    }
}

// In a later week every date of the data moves by whole weeks, the offers' and the
// applications' alike, keeping their weekdays; an offer whose application closed is no
// longer listed, nor applied for.
TEST(DemoIpoOffersTest, TheDatesMoveWithTheDemosWeek)
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    ASSERT_TRUE(data) << error.toStdString();
    QJsonArray offers = data->routes.value("POST /trade/ipolists").value("data").toObject().value("list").toArray();
    ASSERT_EQ(offers.size(), 2);
    // The third offer is a copy of the second with its own code and a close on Tuesday 2026-12-15,
    // the day before the first case's date.
    QJsonObject closed = offers.at(1).toObject();
    closed.insert("product_code", "09999");
    closed.insert("close_time", "2026-12-15 12:00:00");
    offers.append(closed);
    const struct
    {
        QDateTime now;
        QString firstClose; // 奈雪的茶's, written for 2026-12-28 12:00
        QString firstListing;
        // The product codes expected in the list, in the order served.
        QStringList open;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(9, 0)), "2026-12-28 12:00:00", "2027-01-06", {"02150", "09866"}},
        {QDateTime(QDate(2026, 12, 20), QTime(23, 0)), "2026-12-28 12:00:00", "2027-01-06", {"02150", "09866"}},
        // A Monday twelve weeks on: the offer that closes on that week's Tuesday is still open.
        {QDateTime(QDate(2027, 3, 8), QTime(9, 0)), "2027-03-22 12:00:00", "2027-03-31", {"02150", "09866", "09999"}},
    };
    // Weeks run from Monday to Sunday, so 2026-12-20, a Sunday, still moves nothing. Monday
    // 2027-03-08 is 84 days after Monday 2026-12-14: the close of 12-28 becomes 03-22, the listing
    // of 01-06 becomes 03-31, and the added offer's close of 12-15 becomes 03-09.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        // Each case gets its own desk, so the application accepted for 09999 in one cannot affect
        // another.
        KestDemo::DemoIpoDesk desk(data->ipo, offers, [&] { return c.now; });
        QStringList open;
        for (const QJsonValue& value : Answer(desk.Offers({}))["data"].toObject()["list"].toArray()) {
            const QJsonObject offer = value.toObject();
            open << offer["product_code"].toString();
            const QDate close = QDate::fromString(offer["close_time"].toString().left(10), Qt::ISODate);
            // For 02150 the three cases give 12, 8 and 14 days.
            EXPECT_EQ(offer["remaining_days"].toString(), QString::number(c.now.date().daysTo(close)));
            if (offer["product_code"].toString() == "02150") {
                EXPECT_EQ(offer["close_time"].toString(), c.firstClose);
                EXPECT_EQ(offer["app_true_listing_date"].toString(), c.firstListing);
            }
        }
        EXPECT_EQ(open, c.open);
        const QJsonArray applications =
            Answer(desk.Orders({{"token", "a"}, {"type", "1"}, {"page", "1"}, {"page_size", "20"}}))["data"]
                .toObject()["list"]
                .toArray();
        ASSERT_FALSE(applications.isEmpty());
        EXPECT_EQ(applications.at(0).toObject()["listing_date"].toString(), c.firstListing)
            << "the application of the open offer";
        // Holds the status of the reply, where 0 means the application was accepted. That must
        // happen exactly when 09999 is among the listed offers.
        const double refused = Answer(desk.Add({{"token", "b"}, {"tradeToken", "t"}, {"exchange", "HKEX"},
                                                {"symbol", "09999"}, {"qty", "100"}, {"loan_ratio", "0"}}))["status"]
                                   .toDouble();
        EXPECT_EQ(refused == 0, c.open.contains("09999"));
    }
}

} // namespace
