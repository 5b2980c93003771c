/*
 * Runs the demo back end in the test's own process and reads its answers with the client's own
 * reply, config and quote classes, so that a wire format changed on one side alone shows up here.
 * The usual path is to load the repository's data files, build a DemoQuoteFeed and a
 * DemoHttpService on them, ask over a socket and compare the parsed answer with the data or the
 * feed's quotes. The service is handed the feed's address, so the feed is declared first and
 * destroyed after it. Tests whose result depends on trading hours give the feed a TestClock. The
 * client's configuration objects are shared by the whole process, so a test that loads CDeployCfg
 * resets it when done.
 */
#include "DemoAlertPusher.h"
#include "DemoConfigWriter.h"
#include "DemoData.h"
#include "DemoFundamentals.h"
#include "DemoFuturesMonths.h"
#include "DemoHttpService.h"
#include "DemoMarketClock.h"
#include "DemoMarketLists.h"
#include "DemoMinutes.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"
#include "DemoTicks.h"

#include "CConfiguredHosts.h"
#include "CDeployCfg.h"
#include "CMarketTime.h"
#include "CUrlCfg.h"
#include "CReqBoardStocks.h"
#include "CReqContract.h"
#include "CReqQHList.h"
#include "CReqStockDetail.h"
#include "CRspBoardStocks.h"
#include "CRspContract.h"
#include "CRspQHList.h"
#include "CRspIndex.h"
#include "CRspStockDetail.h"
#include "InstrumentListText.h"
#include "MarketTables.h"
#include "VornQtQuoteDataCenter.h"
#include "warning/VornQtDataModuleWarning.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include "quote/service.pb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <functional>
#include <memory>

namespace {

using KestDemo::DemoData;
using KestDemo::DemoHttpService;
using KestDemo::DemoQuoteFeed;

// The folder is fixed at build time by the KEST_DEMO_DATA_DIR macro. EditedData copies its files
// from here into a temporary folder, which leaves the originals as they are.
const QString kData = QStringLiteral(KEST_DEMO_DATA_DIR);

using DemoTest::RepositoryData;

// Scans the rows for one whose exchange and code both match exactly. Codes are compared as text,
// so "0700" and "00700" are different here: a caller holding a padded Hong Kong code must shorten
// it first, as the alert list test does.
bool Serves(const DemoData& data, const QString& exchange, const QString& code)
{
    return std::any_of(data.instruments.begin(), data.instruments.end(), [&](const KestDemo::Instrument& row) {
        return row.exchange == exchange && row.code == code;
    });
}

// Ties the client's built-in tables to the demo's data files. An index or default instrument added
// to IndexListMap or DefaultInstrumentMap needs a row with the same exchange and code in the data,
// or this test names the code that lacks one.
TEST(DemoDataTest, TheDataFilesServeEveryInstrumentTheStatusBarShows)
{
    const DemoData data = RepositoryData();
    ASSERT_FALSE(data.users.isEmpty());
    EXPECT_EQ(data.passwordPrefix.size(), 15); // the deployment setting's required length
    // The map's values are pointers to lists, so each is dereferenced before its indices are
    // walked. The market is not checked; an index must be found by its own exchange and code.
    for (const auto& [market, indices] : IndexListMap)
        for (const instrument_key& index : *indices)
            EXPECT_TRUE(Serves(data, index.exchange, index.code)) << index.code.toStdString();
    for (const auto& [market, instrument] : DefaultInstrumentMap)
        EXPECT_TRUE(Serves(data, instrument.exchange, instrument.code)) << instrument.code.toStdString();
    // One row per exchange is enough here. The check catches a data file that has lost a whole
    // exchange even when the client's tables above happen not to name it.
    for (const QString exchange : {"HKSE", "NASDAQ", "SH", "SZ"})
        EXPECT_TRUE(std::any_of(data.instruments.begin(), data.instruments.end(),
                                [&](const KestDemo::Instrument& row) { return row.exchange == exchange; }))
            << exchange.toStdString();
}

// A copy of the data folder with one file edited.
struct EditedData
{
    // Removes the folder and its files when the object is destroyed, so an EditedData has to stay
    // in scope until DemoData::Load has read from it.
    QTemporaryDir dir;

    // The named file gets its new content in one of two ways. With an empty raw, it is parsed,
    // passed to edit and written back as JSON; a null edit leaves its values alone. With a
    // non-empty raw, those bytes replace the file whatever edit did, which is how text that is not
    // JSON gets in, such as the cut-off {"users": [ of the first broken case.
    EditedData(const char* file, const std::function<void(QJsonObject&)>& edit, const QByteArray& raw = {})
    {
        // The other files are copied unedited beside the target, so the edit is the one difference
        // from the good data and the error that Load reports can be put down to it.
        for (const char* name : {"accounts.json", "instruments.json", "http.json"}) {
            QFile::copy(QDir(kData).filePath(name), dir.filePath(name));
            // QFile::copy carries over the permissions of the source. From a read-only checkout
            // the copy would be read-only too, and opening it for writing below would fail.
            QFile::setPermissions(dir.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QFile target(dir.filePath(file));
        target.open(QIODevice::ReadOnly);
        QJsonObject root = QJsonDocument::fromJson(target.readAll()).object();
        target.close();
        if (edit)
            edit(root);
        // The file was closed after reading because a QFile that is open cannot be opened again in
        // another mode. Truncate drops the old text; otherwise a shorter new one would leave the
        // old tail behind it.
        target.open(QIODevice::WriteOnly | QIODevice::Truncate);
        target.write(raw.isEmpty() ? QJsonDocument(root).toJson() : raw);
    }
};

// Sets one field of the first instrument. Qt's JSON arrays and objects are values, so rows and
// first are copies: the change has to be stored back into the row, the array and the root in turn.
// Without the last assignment the root passed in would stay as it was.
void EditFirstInstrument(QJsonObject& root, const char* key, const QJsonValue& value)
{
    QJsonArray rows = root["instruments"].toArray();
    QJsonObject first = rows[0].toObject();
    first[key] = value;
    rows[0] = first;
    root["instruments"] = rows;
}

// Each fault must make Load return a false result and an error that names both the file and what
// is wrong in it, so that someone editing the data by hand can find the place. The last part does
// the same for a badly named page file.
TEST(DemoDataTest, ABrokenDataFileStopsWithItsNameAndTheFault)
{
    struct Case
    {
        const char* file;
        std::function<void(QJsonObject&)> edit;
        QByteArray raw;
        // A fragment looked for in the error text, not the whole message. Rewording a message is
        // fine as long as the fragment stays in it.
        const char* fault;
    };
    // Each row breaks one rule. The sessions case has a single time where start and end come in
    // pairs; shares given as the text "9.4e9" is refused although it reads as a number; a price of
    // -3 is not positive. For the two route cases the fragment is the route's own key, so the
    // message has to quote it.
    const Case cases[] = {
        {"accounts.json", nullptr, "{\"users\": [", "not a JSON object"},
        {"accounts.json", [](QJsonObject& r) { r.remove("passwordPrefix"); }, {}, "passwordPrefix"},
        {"accounts.json", [](QJsonObject& r) { r["users"] = QJsonArray{QJsonObject{{"mobile", "1"}}}; }, {}, "a user needs"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "code", ""); }, {}, "exchange, code and name"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "preClose", -3); }, {}, "positive prices"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "decimals", 9); }, {}, "decimals"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "sessions", QJsonArray{930}); }, {}, "sessions"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "detail", "3"); }, {}, "detail must be an object"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "shares", -1); }, {}, "shares must be"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "shares", "9.4e9"); }, {}, "shares must be"},
        {"instruments.json", [](QJsonObject& r) { EditFirstInstrument(r, "dayVolume", 1e15); }, {}, "dayVolume"},
        {"instruments.json", [](QJsonObject& r) { r["instruments"] = QJsonArray(); }, {}, "no instruments"},
        {"http.json", [](QJsonObject& r) { r["routes"] = QJsonObject{{"GET /quote", QJsonObject()}}; }, {}, "GET /quote"},
        {"http.json", [](QJsonObject& r) { r["routes"] = QJsonObject{{"PUT /a/b", QJsonObject()}}; }, {}, "PUT /a/b"},
    };
    // The folder is built anew for each case, so no fault carries over into the next one.
    for (const Case& c : cases) {
        EditedData folder(c.file, c.edit, c.raw);
        QString error;
        EXPECT_FALSE(DemoData::Load(folder.dir.path(), &error)) << c.fault;
        EXPECT_TRUE(error.contains(QLatin1String(c.file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.fault))) << error.toStdString();
    }

    // A page file whose name is no urlcfg.json key.
    EditedData folder("http.json", nullptr);
    // The copy holds just the three JSON files, so the pages folder has to be made here and the
    // page put into it is the only one there.
    ASSERT_TRUE(QDir(folder.dir.path()).mkdir(QStringLiteral("pages")));
    QFile page(folder.dir.filePath(QStringLiteral("pages/pc live.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The page is left empty on purpose: its name, with a space in it, is what has to be refused,
    // and the error must quote that name.
    page.close();
    QString error;
    EXPECT_FALSE(DemoData::Load(folder.dir.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("pc live.html"))) << error.toStdString();
}

// Calls LoginReply directly, without a socket, with the right form of the password and with near
// misses. Only the full match of region, mobile and encoded password may return accounts.
TEST(DemoHttpServiceTest, TheLoginAcceptsOnlyTheWireFormOfTheRightPassword)
{
    const DemoData data = RepositoryData();
    ASSERT_FALSE(data.users.isEmpty());
    const KestDemo::User& user = data.users.first();
    DemoHttpService service(data, nullptr);
    // The prefix and the password's UTF-8 bytes are joined first and then encoded as one piece of
    // Base64. With the 15-byte prefix, an 8-byte password makes 23 bytes and so 32 characters.
    // Encoding the two parts separately and joining the texts is not the same in general, since
    // Base64 works in groups of three bytes.
    const QString wire = QString::fromLatin1((data.passwordPrefix + user.password.toUtf8()).toBase64());

    struct Case
    {
        QString region, mobile, password;
        int status;
    };
    // Two refusals are told apart. 1002 is for an empty mobile or password; 1001 is for fields
    // that are filled in but do not match, with the same number for a wrong region, an unknown
    // mobile and a wrong password.
    const Case cases[] = {
        {user.region, user.mobile, wire, 0},
        {user.region, user.mobile, user.password, 1001}, // the password without its wire form
        {user.region, user.mobile, QString::fromLatin1(user.password.toUtf8().toBase64()), 1001}, // no prefix
        {QStringLiteral("852"), user.mobile, wire, 1001},
        {user.region, QStringLiteral("13900000000"), wire, 1001},
        {user.region, user.mobile, QString(), 1002},
        {user.region, QString(), wire, 1002},
    };
    for (const Case& c : cases) {
        const QJsonObject reply = QJsonDocument::fromJson(service.LoginReply(
            {{"region", c.region}, {"mobile", c.mobile}, {"password", c.password}})).object();
        // The default of -1 matters because 0 means success: a reply that has no status, or is not
        // JSON at all, then fails the comparison instead of passing as an accepted login.
        EXPECT_EQ(reply.value("status").toInt(-1), c.status) << c.mobile.toStdString() << ' ' << c.password.toStdString();
        const QJsonArray accounts = reply.value("data").toObject().value("list").toArray();
        // A refused login must not carry any account, so the list is expected empty for every
        // status other than 0. A missing list also counts as empty.
        EXPECT_EQ(accounts.size(), c.status == 0 ? user.accounts.size() : 0);
        if (c.status != 0) {
            EXPECT_FALSE(reply.value("info").toString().isEmpty());
        }
    }
}

// The alert list goes out in the pages the client asks for, and every alert is of an
// instrument the quote socket serves (Hong Kong codes as the alert service writes them).
TEST(DemoHttpServiceTest, TheAlertListIsServedPageByPageWithLivePrices)
{
    const DemoData data = RepositoryData();
    DemoHttpService service(data, nullptr);
    // The page number and size are taken as text, as they stand in a form, so that the same helper
    // can also send values that are not numbers.
    const auto page = [&service](const char* number, const char* size) {
        return QJsonDocument::fromJson(service.AlertListPage({{"page", number}, {"page_size", size}})).object();
    };
    int total = 0;
    // Walks the pages from 1 until one comes back with fewer than 20 rows. With 25 alerts, for
    // example, page 1 brings 20 and page 2 brings 5 and ends the loop. The ASSERT on the status
    // also ends it, should a page be refused.
    for (int number = 1;; ++number) {
        const QJsonObject reply = page(QByteArray::number(number).constData(), "20");
        ASSERT_EQ(reply.value("status").toInt(-1), 0);
        const QJsonArray list = reply.value("data").toObject().value("list").toArray();
        for (const QJsonValue& item : list) {
            const QJsonObject alert = item.toObject();
            QString code = alert.value("symbol").toString();
            // Shortens a Hong Kong code to the quote side's form by dropping leading zeros while
            // more than four characters are left: "00700" becomes "0700" and stops there although
            // it still starts with a zero, and "09988" becomes "9988". Codes of other markets are
            // left alone.
            while (alert.value("market").toString() == "HKSE" && code.size() > 4 && code.startsWith('0'))
                code.remove(0, 1);
            EXPECT_TRUE(Serves(data, alert.value("market").toString(), code)) << code.toStdString();
            // In this list, market holds the quote exchange, such as HKSE, and exchange must be
            // what the client's ExchangeToMarket table gives for it. A market missing from the
            // table yields an empty text, which an alert with an exchange filled in does not
            // match.
            EXPECT_EQ(alert.value("exchange").toString(), ExchangeToMarket.value(alert.value("market").toString()));
        }
        total += list.size();
        if (list.size() < 20)
            break;
    }
    EXPECT_GT(total, 20) << "the list spans two pages";
    EXPECT_LT(total, 40);
    // Pages count from 1, so page 0 is refused, as are a size that is no number and a size of
    // 1000. Here the default is 0, so a reply without a status fails the check rather than passing
    // as a refusal.
    for (const auto& bad : {std::make_pair("0", "20"), std::make_pair("1", "x"), std::make_pair("1", "1000")})
        EXPECT_NE(page(bad.first, bad.second).value("status").toInt(0), 0) << bad.first << ' ' << bad.second;
}

TEST(DemoDataTest, EachFeaturedListHoldsServedInstrumentsAndHongKongsScrollsPastTwenty)
{
    const DemoData data = RepositoryData();
    // The list's type and the fewest rows it may hold. The 21 for type 3 is one more than twenty,
    // the length the list has to scroll past.
    const std::pair<int, int> sizes[] = {{1, 10}, {2, 15}, {3, 21}};
    for (const auto& [type, atLeast] : sizes) {
        // The query string is part of the route's key, so each type has its own entry. A route
        // that is missing gives an empty object and through it an empty list, which then fails the
        // length check below.
        const QJsonArray list = data.routes.value(QStringLiteral("GET /quote_old/selectlists?type=%1").arg(type))
                                    .value("data").toObject().value("list").toArray();
        EXPECT_GE(list.size(), atLeast) << "type " << type;
        for (const QJsonValue& item : list) {
            const QJsonObject row = item.toObject();
            EXPECT_TRUE(Serves(data, row.value("exchange").toString(), row.value("symbol").toString()))
                << row.value("symbol").toString().toStdString();
        }
    }
}

// A subscription alone pushes nothing; a fired alert goes to each connection of its user, in
// the frame the client's codec reads, with the alert's own condition and the user's uid.
TEST(DemoAlertPusherTest, AFiredAlertIsPushedToItsSubscribedUserOnly)
{
    KestDemo::DemoAlertPusher pusher;
    // Made before the socket connects, because a QSignalSpy records only what is emitted after its
    // construction.
    QSignalSpy subscribed(&pusher, &KestDemo::DemoAlertPusher::Subscribed);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), pusher.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    const QByteArray subscribe =
        R"({"msgId":2,"cmd":"subscribe_warning","message":{"uid":"u-42","deviceId":"d","deviceType":"pc_client"}})";
    // A frame is the length of the JSON as four bytes, highest first, and then the JSON itself;
    // the length does not count its own four bytes. A body of 300 bytes, for instance, is preceded
    // by 00 00 01 2C.
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(subscribe.size()), frame.data());
    socket.write(frame + subscribe);
    // Besides waiting, this runs the event loop, which the sockets of this process need to pass
    // the subscription on. A user counts as subscribed only from this signal on, so a push before
    // it could find no receiver.
    ASSERT_TRUE(subscribed.wait(5000));
    EXPECT_EQ(subscribed.first().first().toString(), QStringLiteral("u-42"));
    EXPECT_EQ(pusher.Users(), QStringList{QStringLiteral("u-42")});
    QTest::qWait(100); // nothing is pushed for the subscription itself
    EXPECT_EQ(socket.bytesAvailable(), 0);

    const QJsonObject alert{{"exchange", "HKSE"}, {"market", "HKEX"}, {"symbol", "00700"}, {"ei", "1"},
                            {"name", "腾讯控股"},   {"key", "ZD"},       {"value", 380},        {"real_price", 380.2},
                            {"real_range", 3.2},    {"frequency", "EVERYDAY_ONE_TIME"},         {"action", "ZD"}};
    // The other user's alert is sent first. Were it delivered to this connection by mistake, it
    // would stand ahead of the right one in the stream, and the length check after the loop or the
    // uid check would show it.
    pusher.Push(QStringLiteral("someone-else"), alert, 1781000000000LL);
    pusher.Push(QStringLiteral("u-42"), alert, 1781000000000LL);
    QByteArray received;
    // Early enough although the pushes are already out: the socket emits readyRead when the event
    // loop runs again, which happens first in the wait below.
    QSignalSpy readable(&socket, &QTcpSocket::readyRead);
    // TCP may deliver the frame in pieces, so the loop reads until the whole of it is there. The
    // order of the two conditions matters: the length may be read only once its four bytes have
    // arrived.
    while (received.size() < 4 || received.size() < 4 + int(qFromBigEndian<quint32>(received.constData()))) {
        ASSERT_TRUE(readable.wait(5000)) << "no push";
        received += socket.readAll();
    }
    EXPECT_EQ(received.size(), 4 + int(qFromBigEndian<quint32>(received.constData()))) << "one push only";
    VornQtDataModuleWarning codec;
    VornQtDataModuleWarningResponseBase* reply = nullptr;
    ASSERT_TRUE(codec.DeserializeWarningResponse(received.constData(), unsigned(received.size()), &reply));
    // The codec hands the reply back through a raw pointer; owned deletes it at the end of the
    // test. The push pointer below refers to the same object and must not be deleted as well.
    std::unique_ptr<VornQtDataModuleWarningResponseBase> owned(reply);
    // The codec returns a pointer to the common base class. The cast gives null if it took the
    // frame for another kind of response, so it also checks that the message was recognised as a
    // push.
    auto* push = dynamic_cast<VornQtDataModuleWarningResponsePush*>(reply);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->GetUID(), "u-42");
    EXPECT_EQ(push->GetKey(), "ZD");
    EXPECT_EQ(push->GetSymbol(), "00700");
    // This number needs more than 32 bits, so the comparison would also show a timestamp cut short
    // on its way through the JSON and the codec.
    EXPECT_EQ(push->GetTimestamp(), 1781000000000LL);
}

// What the tests look at in an HTTP answer. If no answer came at all, the status attribute is not
// set and status is 0, which none of the expected codes matches.
struct Fetched
{
    int status = 0;
    QByteArray type;
    QByteArray body;
};

// Fetches an address and returns once the answer is complete. The wait runs the event loop, so a
// service living in the same process can answer meanwhile. The manager is declared before the
// reply and is therefore destroyed after it.
Fetched Fetch(const QUrl& url)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The spy sees only later signals, so a reply that has already finished is asked about first;
    // waiting for its signal would use up the ten seconds and fail.
    EXPECT_TRUE(reply->isFinished() || finished.wait(10000)) << url.toString().toStdString();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
}

// The pages the client's windows open are configured to the demo, served, and on a host
// the client takes bridge commands from; the leaderboard page sends its two commands.
TEST(DemoHttpServiceTest, TheWrittenPageAddressesAreServedPagesOfAConfiguredHost)
{
    const DemoData data = RepositoryData();
    DemoHttpService service(data, nullptr);
    QTemporaryDir folder;
    const QByteArray written = DemoTest::WrittenConfigFile(service, data, QDir(folder.path()), "urlcfg.json");
    ASSERT_FALSE(written.isEmpty());
    CUrlCfg* config = CUrlCfg::GetInstance();
    // CUrlCfg is a single shared object, so from here on the client's getters return the demo's
    // addresses. It has to be loaded before the table below is filled and before
    // CConfiguredHosts::FromConfig builds its list of hosts.
    config->LoadCfgFromData(written);

    // Each entry pairs a window's name, used in failure messages, with the address the client's
    // own getter gives for it. For the account opening a path is appended to the configured
    // address, so the service must have a page below it too.
    const std::pair<const char*, QString> windows[] = {
        {"live", config->GetPCLive()},
        {"leaderboard", config->GetPCBullListMan()},
        {"complaint", config->GetComplain()},
        {"disclaimer", config->GetDisclaimerUrl()},
        {"help centre", config->GetSupportUrl()},
        {"registration", config->GetRegisterUrl()},
        {"forgotten password", config->GetForgetPassworUrl()},
        {"website", config->GetWebsiteUrl()},
        {"customer service", config->GetCustomServiceUrl()},
        {"Saxo password", config->GetSaxoResetLoginUrl()},
        {"account opening", config->GetOpenAccountUrl() + QStringLiteral("/saxo/")},
        {"account explanation", config->GetAccountDepositUrl()},
        {"T+0 explanation", config->GetAccountTPlus0Url()},
        {"risk grade explanation", config->GetAccountSafeGradeUrl()},
        {"stock news", config->GetStockDetailNews()},
        {"stock notices", config->GetStockDetailBoard()},
        {"analysis", config->GetStockMainInfo()},
        {"finance", config->GetStockFinance()},
        {"profile", config->GetStockBaseInUrl()},
        {"CFD", config->GetCFDUrl()},
    };
    const CConfiguredHosts hosts = CConfiguredHosts::FromConfig();
    for (const auto& [window, address] : windows) {
        // An ASSERT rather than an EXPECT: if the client's getter returns anything outside this
        // service, the test stops before Fetch would go out to that address.
        ASSERT_TRUE(address.startsWith(service.baseUrl() + "/pages/")) << window << ": " << address.toStdString();
        // The windows add the token (and more) as query items.
        QUrl url(address);
        // setQuery replaces whatever query the address had. The service must therefore find the
        // page by its path and not mind the extra items.
        url.setQuery(QStringLiteral("token=demo&agent=pc"));
        EXPECT_TRUE(hosts.IsFirstParty(url)) << window;
        const Fetched page = Fetch(url);
        EXPECT_EQ(page.status, 200) << window;
        EXPECT_TRUE(page.type.startsWith("text/html")) << window << ": " << page.type.toStdString();
        EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("这是演示页面"))) << window;
    }

    // The two commands are looked for as exact text, spaces included, so reformatting the JSON in
    // the page breaks these checks even if its meaning stays the same.
    const QByteArray leaderboard = Fetch(QUrl(config->GetPCBullListMan())).body;
    EXPECT_TRUE(leaderboard.contains(R"({"type": 6, "data": {"market": "HKSE", "symbol": "00700"}})"));
    EXPECT_TRUE(leaderboard.contains(R"({"type": 7, "data": {"market": "HKSE", "symbol": "00700", "future_type": "0"}})"));
    const Fetched script = Fetch(QUrl(service.baseUrl() + "/pages/qwebchannel.js"));
    EXPECT_EQ(script.status, 200);
    EXPECT_TRUE(script.body.contains("QWebChannel"));
    // A page that does not exist has to be answered with 404 and not with some general page, or a
    // mistyped address in the configuration would pass the loop above.
    EXPECT_EQ(Fetch(QUrl(service.baseUrl() + "/pages/missing.html")).status, 404);
    // The news page's PDF link.
    const Fetched pdf = Fetch(QUrl(service.baseUrl() + "/pages/notice.pdf"));
    EXPECT_EQ(pdf.status, 200);
    EXPECT_EQ(pdf.type, "application/pdf");
    // Checks just the two ends of the file, its header and its end mark. The body is trimmed first
    // because a line break may follow the %%EOF.
    EXPECT_TRUE(pdf.body.startsWith("%PDF-") && pdf.body.trimmed().endsWith("%%EOF"));
    EXPECT_TRUE(Fetch(QUrl(config->GetStockDetailNews())).body.contains("/pages/notice.pdf"));
}

// The history service behind "historyHost": earlier whole trading days of minutes, oldest
// first, before the asked trading day, at most five; the newest closes at the previous close.
TEST(DemoHttpServiceTest, TheHistoryServiceHoldsFiveEarlierDaysOfMinutes)
{
    const DemoData data = RepositoryData();
    // Friday 11 December 2026 in Hong Kong: the days before it run back over a weekend.
    const DemoTest::TestClock clock(DemoTest::HongKong(10, 30).addDays(-5));
    DemoQuoteFeed feed(data.instruments, 7, clock.clock());
    DemoHttpService service(data, &feed);
    QTemporaryDir folder;
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(
        DemoTest::WrittenConfigFile(service, data, QDir(folder.path()), "deploycfg.json")));
    EXPECT_EQ(CDeployCfg::GetInstance()->GetHistoryHost(), service.baseUrl().toStdString());
    // CDeployCfg is shared by the whole process, so it is cleared as soon as the host has been
    // compared. The requests below use the service's own address and do not need it.
    CDeployCfg::GetInstance()->Reset();

    const KestDemo::Instrument* tencent = nullptr;
    for (const KestDemo::Instrument& row : data.instruments)
        if (row.exchange == QLatin1String("HKSE") && row.code == QLatin1String("0700"))
            tencent = &row;
    ASSERT_NE(tencent, nullptr);
    // A Hong Kong trading day starts at Hong Kong's midnight.
    const qint64 day = CMarketTime::At(QDate(2026, 12, 11), QTime(0, 0), CMarketTime::Zone::China).toSecsSinceEpoch();
    // Monday to Thursday of that week, and the Friday before.
    const qint64 trading[] = {day - 7 * 86400, day - 4 * 86400, day - 3 * 86400, day - 2 * 86400, day - 86400};
    const int perDay = KestDemo::DemoMinutes::SessionMinutes(*tencent).size();
    // Hong Kong trades from 9:30 to 12:00 and from 13:00 to 16:00, which is 150 + 180 = 330
    // minutes. The indices below are worked out from this number, so the test stops here if it is
    // different.
    ASSERT_EQ(perDay, 330);
    struct Case
    {
        const char* query;
        int status;
        int days;
    };
    // A negative limit asks for that many days back from endtime: -3 gives three, and -9 gives the
    // five that are held. An unknown code and an endtime that is no number are still answered with
    // 200, but without records. TICK is not offered for this request and gives 404.
    const Case cases[] = {
        {"market=HKSE&inst=0700&servicetype=MIN&starttime=0&endtime=%1&limit=-3&resptype=PB", 200, 3},
        {"market=HKSE&inst=0700&servicetype=MIN&starttime=0&endtime=%1&limit=-9&resptype=PB", 200, 5},
        {"market=HKSE&inst=9999&servicetype=MIN&starttime=0&endtime=%1&limit=-3&resptype=PB", 200, 0},
        {"market=HKSE&inst=0700&servicetype=MIN&starttime=0&endtime=x&limit=-3&resptype=PB", 200, 0},
        {"market=HKSE&inst=0700&servicetype=TICK&starttime=0&endtime=%1&limit=-100", 404, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Fetched reply =
            Fetch(QUrl(service.baseUrl() + "/v1/http?" + QString::fromLatin1(c.query).arg(day)));
        ASSERT_EQ(reply.status, c.status);
        if (c.status != 200)
            continue;
        quote::ResponseMin minutes;
        ASSERT_TRUE(minutes.ParseFromArray(reply.body.constData(), reply.body.size()));
        ASSERT_EQ(minutes.mindata_size(), c.days * perDay);
        // The minutes of all days come in one list, oldest day first. Dividing the index by perDay
        // gives the day, and the remainder gives the minute within it.
        for (int i = 0; i < minutes.mindata_size(); ++i) {
            const quote::Min& minute = minutes.mindata(i);
            // Takes the last c.days entries of trading. For three days the first minute belongs to
            // trading[2], Tuesday the 8th; minute 330 to trading[3], Wednesday; and minute 989,
            // the last, to trading[4], Thursday the 10th.
            EXPECT_EQ(minute.tradingday(), trading[5 - c.days + i / perDay]) << i;
            EXPECT_GE(minute.time(), minute.tradingday() + 9 * 3600 + 30 * 60) << i;
            // The first minute of a day is not compared with the one before it, which belongs to
            // another day. Volume is a running total that starts afresh each day, so it may drop
            // there, while within a day neither time nor volume may go back.
            if (i % perDay > 0) {
                EXPECT_GT(minute.time(), minutes.mindata(i - 1).time()) << i;
                EXPECT_GE(minute.volume(), minutes.mindata(i - 1).volume()) << i;
            }
        }
        if (c.days > 0) {
            // Today's change is measured from the previous close, so the last earlier minute must
            // end exactly there; otherwise a chart of several days would show a jump that the
            // quote does not have.
            EXPECT_DOUBLE_EQ(minutes.mindata(minutes.mindata_size() - 1).price(), tencent->preClose);
        }
        // No minutes is the service's "no such data", which the client takes as an answer.
        EXPECT_EQ(minutes.result(), c.days > 0 ? quote::ServiceError() : quote::ErrServiceHistotyDataNotExist);
    }
}

// A listed contract without history (a made-up row of a futures list, and a day without
// trading) is answered "no such data": an empty body does not decode, and the chart would ask
// again and again. The futures list holds the data files' contracts, of this month on, not an
// expired one.
TEST(DemoHttpServiceTest, HistoryWithoutRecordsIsAnsweredAsNoSuchData)
{
    const DemoData data = RepositoryData();
    DemoHttpService service(data, nullptr);
    const KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Make(data, 3);
    const QStringList futures = lists.lists.value(KestDemo::DemoMarketLists::ListKey("HKEX", "HKEX_ST"));
    EXPECT_TRUE(futures.contains("HSI2612")) << futures.join(',').toStdString();
    EXPECT_TRUE(futures.contains("HSI2701")) << futures.join(',').toStdString();
    // The filter looks for "25" anywhere in a code, which matches every month of 2025, such as
    // HSI2512. None of those may be in the list.
    EXPECT_EQ(futures.filter("25").size(), 0) << futures.join(',').toStdString();
    const QStringList madeUp = lists.lists.value(KestDemo::DemoMarketLists::ListKey("HKEX", "HKEX_FIX"));
    EXPECT_TRUE(madeUp.contains("HHI2612")) << madeUp.join(',').toStdString();

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 saturday = CMarketTime::At(QDate(2026, 12, 12), QTime(0, 0), CMarketTime::Zone::China).toSecsSinceEpoch();
    struct Case
    {
        QString query;
        bool records;
    };
    const QString page = "market=HKEX&inst=%1&servicetype=KLINE&period=DAY&starttime=0&endtime=%2&limit=-20";
    const QString day = "market=HKSE&inst=0700&servicetype=%1&starttime=%2&endtime=%3";
    // HSI2612 is the one query with records. HHI2612 is in a list but has no history, and the two
    // queries on 0700 cover a single Saturday, from its midnight to the next, when nothing was
    // traded.
    const Case cases[] = {
        {page.arg("HSI2612").arg(now), true},
        {page.arg("HHI2612").arg(now), false},
        {day.arg("STATISTICS").arg(saturday).arg(saturday + 86400), false},
        {day.arg("MIN").arg(saturday).arg(saturday + 86400), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const Fetched reply = Fetch(QUrl(service.baseUrl() + "/v1/http?" + c.query));
        ASSERT_EQ(reply.status, 200);
        // The bytes do not say which message they are, so the type is chosen from the service type
        // in the query. Holding it through the common base class lets the same checks serve all
        // three.
        std::unique_ptr<google::protobuf::Message> body;
        if (c.query.contains("KLINE"))
            body = std::make_unique<quote::ResponseKline>();
        else if (c.query.contains("STATISTICS"))
            body = std::make_unique<quote::ResponseStatistics>();
        else
            body = std::make_unique<quote::ResponseMin>();
        ASSERT_TRUE(body->ParseFromArray(reply.body.constData(), reply.body.size()));
        // The base class has no getter for the result, so the field is looked up by its name in
        // the message's description and read through reflection.
        const auto* result = body->GetDescriptor()->FindFieldByName("Result");
        ASSERT_NE(result, nullptr);
        // Both directions are checked: an answer without records must set Result, and one with
        // records must leave it out altogether, not set it to a success value.
        EXPECT_EQ(body->GetReflection()->HasField(*body, result), !c.records);
        if (!c.records) {
            EXPECT_EQ(body->GetReflection()->GetEnumValue(*body, result), int(quote::ErrServiceHistotyDataNotExist));
        }
    }
}

TEST(DemoQuoteFeedTest, TodaysMinutesEndAtTheCurrentPrice)
{
    const DemoData data = RepositoryData();
    // Hong Kong and the mainland trade, New York's day is over.
    const DemoTest::TestClock clock(DemoTest::HongKong(10, 30));
    DemoQuoteFeed feed(data.instruments, 7, clock.clock());
    // Ticking first gives prices the chance to leave their starting values, so that the comparison
    // below shows the last minute following the current price and not merely the data file.
    for (int tick = 0; tick < 20; ++tick)
        feed.Tick();
    for (int i = 0; i < data.instruments.size(); ++i) {
        const KestDemo::Instrument& row = data.instruments[i];
        SCOPED_TRACE(row.code.toStdString());
        // The feed was built from data.instruments, so a row's position there is also its index in
        // the feed. TodayMinutes and QuoteOf have to be called with the same one.
        const QList<KestDemo::DemoMinute> minutes = feed.TodayMinutes(i);
        ASSERT_FALSE(minutes.isEmpty());
        EXPECT_LE(minutes.size(), KestDemo::DemoMinutes::SessionMinutes(row).size());
        // Compared without a tolerance: the chart's last point and the quote have to be the same
        // number, not two values rounded separately.
        EXPECT_EQ(minutes.last().price, feed.QuoteOf(i).last);
        // A futures month opens where its index stands (DemoFuturesTest).
        if (!KestDemo::DemoFundamentals::IsFutures(row)) {
            // The data file's open may have more decimals than the instrument shows, so it is
            // rounded in the feed's own way before it is compared.
            EXPECT_EQ(minutes.first().price, DemoQuoteFeed::Round(row.open, row.decimals));
        }
        const CMarketTime::Zone zone = CMarketTime::ZoneOf(row.exchange);
        // Taken from the clock in the market's own zone. At 10:30 on a Hong Kong morning it is
        // still the evening before in New York, so the US rows are expected to show the day before
        // Hong Kong's.
        const QDate today = CMarketTime::FromSecsSinceEpoch(*clock.now, zone).date();
        EXPECT_EQ(minutes.first().tradingDay, CMarketTime::At(today, QTime(0, 0), zone).toSecsSinceEpoch());
        for (int m = 1; m < minutes.size(); ++m) {
            // At least a minute lies between two entries, and more across a lunch break, when
            // nothing is added. Volume is the day's running total and may stand still but not
            // fall.
            EXPECT_GE(minutes[m].time - minutes[m - 1].time, 60) << m;
            EXPECT_GE(minutes[m].volume, minutes[m - 1].volume) << m;
        }
    }
    // An index that belongs to no instrument gives an empty list, so callers may pass the -1 of a
    // failed search.
    EXPECT_TRUE(feed.TodayMinutes(-1).isEmpty());
}

// Each market's day and sessions run on its own clock, whatever the machine's zone: the
// minutes of today start at the market's midnight and stand in its sessions, and so do the
// day's trades of the tick list (a US day's in its pre- and post-market too).
TEST(DemoQuoteFeedTest, TodaysMinutesAndTradesKeepTheirMarketsClock)
{
    const DemoData data = RepositoryData();
    // Thursday morning in Hong Kong, Wednesday evening in New York.
    const DemoTest::TestClock clock(DemoTest::HongKong(10, 10).addDays(1));
    DemoQuoteFeed feed(data.instruments, 7, clock.clock());
    KestDemo::DemoTicks ticks(data.instruments, clock.clock());
    for (const auto& [exchange, code] : {std::pair{"HKSE", "0700"}, std::pair{"NASDAQ", "AAPL"}, std::pair{"SH", "600519"}}) {
        SCOPED_TRACE(code);
        int index = -1;
        for (int i = 0; i < data.instruments.size(); ++i)
            if (data.instruments[i].exchange == exchange && data.instruments[i].code == code)
                index = i;
        ASSERT_GE(index, 0);
        const KestDemo::Instrument& row = data.instruments[index];
        const CMarketTime::Zone zone = CMarketTime::ZoneOf(row.exchange);
        // Sessions are a flat list of start and end times written as hhmm, such as 930, 1200,
        // 1300, 1600, read two at a time. The start belongs to the session and the end does not:
        // 11:59 is 1159 and inside, while 12:00 is 1200 and outside.
        const auto inSession = [&row, zone](qint64 moment) {
            const QTime clock = CMarketTime::FromSecsSinceEpoch(moment, zone).time();
            const int hhmm = clock.hour() * 100 + clock.minute();
            for (int i = 0; i + 1 < row.sessions.size(); i += 2)
                if (hhmm >= row.sessions[i] && hhmm < row.sessions[i + 1])
                    return true;
            return false;
        };
        const QDate today = CMarketTime::FromSecsSinceEpoch(*clock.now, zone).date();
        const QList<KestDemo::DemoMinute> minutes = feed.TodayMinutes(index);
        ASSERT_FALSE(minutes.isEmpty());
        EXPECT_EQ(minutes.first().tradingDay, CMarketTime::At(today, QTime(0, 0), zone).toSecsSinceEpoch());
        EXPECT_TRUE(inSession(minutes.first().time));
        // The first minute is the opening itself. A session start of 930 is taken apart again as
        // 930 / 100 = 9 hours and 930 % 100 = 30 minutes.
        EXPECT_EQ(CMarketTime::FromSecsSinceEpoch(minutes.first().time, zone).time(),
                  QTime(row.sessions[0] / 100, row.sessions[0] % 100));
        for (const KestDemo::DemoMinute& minute : minutes)
            ASSERT_TRUE(inSession(minute.time)) << CMarketTime::FromSecsSinceEpoch(minute.time, zone)
                                                        .toString(Qt::ISODate).toStdString();
        // A US day's tape also holds its pre- (04:00 to 09:30) and post-market (16:00 to 20:00).
        const bool extended = zone == CMarketTime::Zone::NewYork;
        // Decides whether a trade may have the given time. Regular sessions count for every
        // market; for New York the whole stretch from 04:00 up to but not including 20:00 counts
        // too, which covers the hours before and after them.
        const auto onTape = [&](qint64 moment) {
            const QTime clock = CMarketTime::FromSecsSinceEpoch(moment, zone).time();
            return inSession(moment) || (extended && clock >= QTime(4, 0) && clock < QTime(20, 0));
        };
        const QVector<KestDemo::DemoTick>& trades = ticks.Series(index);
        ASSERT_FALSE(trades.isEmpty());
        for (const KestDemo::DemoTick& trade : trades) {
            ASSERT_TRUE(onTape(trade.time)) << CMarketTime::FromSecsSinceEpoch(trade.time, zone)
                                                   .toString(Qt::ISODate).toStdString();
            // The date is read in the market's zone, as today was. For AAPL that is Wednesday
            // although the clock already stands at Thursday in Hong Kong.
            ASSERT_EQ(CMarketTime::FromSecsSinceEpoch(trade.time, zone).date(), today) << "of the day shown";
        }
    }
}

TEST(DemoQuoteFeedTest, PricesMoveOnTheTickSizeAndStayWithinTheDailyBand)
{
    const DemoData data = RepositoryData();
    // Hong Kong and the mainland trade, New York's day is over.
    const DemoTest::TestClock clock(DemoTest::HongKong(10, 30));
    DemoQuoteFeed feed(data.instruments, 7, clock.clock());
    // The quotes before any tick, kept in the order of the instruments so that first[i] can be
    // compared with QuoteOf(i) after the loop.
    QList<DemoQuoteFeed::Quote> first;
    for (int i = 0; i < data.instruments.size(); ++i)
        first << feed.QuoteOf(i);
    // Long enough for the slowest (a step far below the grid's) to move; cheap enough for the
    // sanitizers.
    for (int tick = 0; tick < 600; ++tick)
        feed.Tick();

    int moved = 0;
    int trading = 0;
    for (int i = 0; i < data.instruments.size(); ++i) {
        const KestDemo::Instrument& row = data.instruments[i];
        const DemoQuoteFeed::Quote quote = feed.QuoteOf(i);
        const std::string code = row.code.toStdString();
        // The band is ten percent either side of the previous close; for a close of 368.4 that is
        // 331.56 to 405.24. The 1e-9 allows for the rounding of the multiplication, so a price
        // exactly on the limit passes.
        EXPECT_GE(quote.last, row.preClose * 0.9 - 1e-9) << code;
        EXPECT_LE(quote.last, row.preClose * 1.1 + 1e-9) << code;
        EXPECT_LE(quote.low, quote.last) << code;
        EXPECT_GE(quote.high, quote.last) << code;
        // A price with the right number of decimals becomes a whole number when scaled by that
        // power of ten: 372.94 with two decimals gives 37294. The small tolerance is there because
        // such prices are not exact in binary.
        const double units = quote.last * std::pow(10.0, row.decimals);
        EXPECT_NEAR(units, std::round(units), 1e-6) << code;
        // At the chosen moment this one test tells open from closed: the rows eight hours ahead of
        // UTC are trading, and for the others the day is over.
        const bool inSession = row.timezone == 8;
        trading += inSession;
        if (inSession) {
            // A later futures month trades now and then, not every few minutes (DemoFuturesTest).
            const qint64 tradingDay = KestDemo::DemoMarketClock::TradingDay(row, *clock.now);
            // A month with a share below 1 is excused only from the volume check. It still counts
            // in trading and, if its price changed, in moved.
            if (!KestDemo::DemoFundamentals::IsFutures(row)
                || KestDemo::DemoFuturesMonths::MonthShare(row, tradingDay) >= 1) {
                EXPECT_GT(quote.volume, first[i].volume) << code;
            }
            moved += quote.last != first[i].last;
        } else {
            // The ticks must leave a closed market alone: neither its volume nor its price may
            // differ from the first snapshot after all 600 of them.
            EXPECT_EQ(quote.volume, first[i].volume) << code << " trades only in its sessions";
            EXPECT_EQ(quote.last, first[i].last) << code;
        }
    }
    // More than half is asked for and not all, because a price that has moved may stand at its
    // starting value again when the loop ends.
    EXPECT_GT(moved, trading / 2);
}

TEST(DemoQuoteFeedTest, TheWorldIndexTextReadsBackThroughTheClientsParser)
{
    // The client decodes the index text with the codec named here, so it has to be set before
    // Parse runs. The names compared below would come out garbled under a codec that does not
    // match the feed's text.
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"indexTextCodec": "UTF-8"})"));
    const DemoData data = RepositoryData();
    DemoQuoteFeed feed(data.instruments, 11);
    feed.Tick();

    // The using line makes Parse public in this local type, so the test can hand it a text
    // directly instead of sending a request. Other tests do the same with their reply classes.
    struct IndexReply : CRspIndex
    {
        using CRspIndex::Parse;
    } reply;
    reply.Parse(feed.WorldIndexText().toStdString(), nullptr);
    EXPECT_EQ(reply.status, 0.0);
    const std::pair<Index::IndexType, const char*> expected[] = {
        {Index::DJI, ".DJI"}, {Index::IXIC, ".IXIC"}, {Index::INX, ".INX"},
        {Index::HSI, ".HSI"}, {Index::HSCEI, ".HSCEI"}, {Index::HSCCI, ".HSCCI"},
    };
    for (const auto& [type, code] : expected) {
        ASSERT_TRUE(reply.HasIndex(type)) << code;
        // The lambda is called on the spot, which lets row be const. It gives the position of the
        // code in the data, which is also the feed's index, or -1 for the check below.
        const int row = [&] {
            for (int i = 0; i < data.instruments.size(); ++i)
                if (data.instruments[i].code == QLatin1String(code))
                    return i;
            return -1;
        }();
        ASSERT_GE(row, 0) << code;
        const KestDemo::Instrument& instrument = data.instruments[row];
        const Index::StIndex index = reply.GetIndex(type);
        EXPECT_EQ(index.name, instrument.name.toStdString()) << code;
        // The price is compared as text, so the number of decimals counts too: with two decimals,
        // 25100.5 has to read "25100.50".
        EXPECT_EQ(index.lastPrice, QString::number(feed.QuoteOf(row).last, 'f', instrument.decimals).toStdString()) << code;
    }
    CDeployCfg::GetInstance()->Reset();
}

// A quote data center of the client on the feed, and the instrument-list answers it got,
// by request id.
struct ListAnswers
{
    // The slot is connected here, before Connected starts the center, so no answer can arrive
    // ahead of it. The feed has to be listening already, since its port goes into the
    // configuration.
    explicit ListAnswers(const DemoQuoteFeed& feed) : center(Config(feed))
    {
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList,
                         [this](VornQtDataModuleQuoteResponseInstrumentList* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             // Looking the id up creates its entry even if the reply has no rows.
                             // A test that waits for an id therefore also gets past an empty
                             // answer, and reports it by its length instead of by a timeout.
                             std::vector<std::string>& texts = answers[info.reqID];
                             for (const auto* content : reply->GetResponseContentList())
                                 texts.push_back(static_cast<const Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstrumentListContent*>(content)
                                                     ->GetInstrument());
                         });
    }

    // Static because the constructor calls it to initialise center, when the rest of the object
    // does not exist yet.
    static VornQtQuoteDataCenterConfig Config(const DemoQuoteFeed& feed) { return DemoTest::CenterConfig(feed.port()); }

    // Start alone does not mean that the socket is connected, so this waits up to ten seconds for
    // it while events are processed. If Start fails, the wait is skipped and the result is false.
    bool Connected()
    {
        return center.Start() && QTest::qWaitFor([this] { return center.IsSocketConnected(); }, 10000);
    }

    VornQtQuoteDataCenter center;
    QMap<quint64, std::vector<std::string>> answers;
};

// The market lists as the client reads them: asked for through the client's quote data
// center and turned into instruments by the quote center's own list reader.
TEST(DemoQuoteFeedTest, TheMarketListsAndSortedListsReadBackThroughTheClientsClasses)
{
    const DemoData data = RepositoryData();
    const KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Make(data, 3);
    // This feed is built from the lists, so its indices follow lists.instruments, not
    // data.instruments. Every QuoteOf in this test has to use a position found there.
    DemoQuoteFeed feed(lists, 3);
    feed.Tick();

    ListAnswers client(feed);
    ASSERT_TRUE(client.Connected());
    VornQtQuoteDataCenter& center = client.center;
    const QMap<quint64, std::vector<std::string>>& answers = client.answers;
    QSet<QString> served;
    // The bar keeps exchange and code apart, so two different pairs cannot run together into the
    // same key. The lookup below builds its key in the same way.
    for (const KestDemo::Instrument& instrument : lists.instruments)
        served << instrument.exchange + '|' + instrument.code;
    // Every market list type the client asks the quote server for.
    QMap<quint64, int> asked;
    // The requests go out one after another without waiting, and each id is kept with its type, so
    // the answers may come back in any order.
    for (const auto& [type, market] : MarketTypeCodeMap)
        asked.insert(center.RequestInstrumentList(market, MarketTypeIndustryMap[type], -1, 0, -1, std::string(), 0,
                                                  Tavrel::DataModule::Quote::SubNone)
                         .reqID,
                     type);
    const quint64 sorted = center.RequestInstrumentList("OWNSORTMARKET", "KestSELECTUS", -1, 0, -1, "LastPrice", 1,
                                                        Tavrel::DataModule::Quote::SubNone)
                               .reqID;
    // One answer is expected for each list type and one more for the sorted list. The map is keyed
    // by request id, so several replies to one request still count once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == asked.size() + 1; }, DemoTest::ReplyWait(20000)));

    for (auto it = asked.begin(); it != asked.end(); ++it) {
        const auto type = static_cast<Market::EMarketType>(it.value());
        const std::vector<std::string>& texts = answers.value(it.key());
        EXPECT_GE(texts.size(), 8u) << "type " << type;
        for (const std::string& text : texts) {
            // The text of a row is not the same in every list, so the client's reader needs the
            // list's type to turn it into an exchange and a code. Each result must be an
            // instrument the feed holds, or the client would show a row without a price.
            instrument_key key;
            ASSERT_TRUE(InstrumentKeyOfListText(text, type, key)) << text;
            EXPECT_TRUE(served.contains(key.exchange + '|' + key.code)) << text;
        }
    }
    // key looks up the request id by its type, the reverse of how the map was filled. The 20000
    // rows show that a long list arrives whole and that its order is kept, with AAPL at the front.
    EXPECT_EQ(answers.value(asked.key(Market::NASDAQ_LIST)).size(), 20000u);
    EXPECT_EQ(answers.value(asked.key(Market::NASDAQ_LIST)).front(), "AAPL");

    // The featured list, dearest first.
    std::vector<double> prices;
    for (const std::string& text : answers.value(sorted)) {
        instrument_key key;
        ASSERT_TRUE(InstrumentKeyOfListText(text, Market::SELECT_US, key)) << text;
        const int row = [&] {
            for (int i = 0; i < lists.instruments.size(); ++i)
                if (lists.instruments[i].exchange == key.exchange && lists.instruments[i].code == key.code)
                    return i;
            return -1;
        }();
        ASSERT_GE(row, 0) << text;
        prices.push_back(feed.QuoteOf(row).last);
    }
    // Sorting must not lose or add a row: the answer has to be as long as the featured list it was
    // made from.
    EXPECT_EQ(prices.size(), std::size_t(lists.featured.value(QStringLiteral("KestSELECTUS")).size()));
    // Reading the prices from the back and asking for rising order means that they fall from the
    // front. Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(prices.rbegin(), prices.rend()));
}

// A gainers' and a losers' list of one exchange, asked as the client asks for them, hold
// the exchange's stocks ranked by their change, and no index is ranked among them.
TEST(DemoQuoteFeedTest, RankingListsRankTheExchangesStocksByTheirChange)
{
    const DemoData data = RepositoryData();
    const KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Make(data, 3);
    for (const char* exchange : {"SH", "SZ"}) {
        // These two lists are checked in the data before anything is ranked: an index that got
        // into one of them would be sorted among the stocks.
        const QStringList connect = lists.lists.value(KestDemo::DemoMarketLists::ListKey(exchange, "GT"));
        ASSERT_FALSE(connect.isEmpty());
        for (const KestDemo::Instrument& row : data.instruments) {
            if (row.index && row.exchange == QLatin1String(exchange)) {
                EXPECT_FALSE(connect.contains(row.code)) << exchange << ' ' << row.code.toStdString();
            }
        }
    }
    // Finds an instrument's position from its exchange and code. The position is the one QuoteOf
    // expects, because the feeds below are built from the same lists.
    QHash<QString, int> rows;
    for (int i = 0; i < lists.instruments.size(); ++i)
        rows.insert(lists.instruments[i].exchange + '|' + lists.instruments[i].code, i);
    // Each exchange while it trades: a closed one ranks by its last session, which its rows
    // do not show.
    const struct
    {
        const char* market;
        const char* industry;
        QDateTime moment;
    } exchanges[] = {{"HKSE", "MBD", DemoTest::HongKong(10, 30)},
                     {"SH", "GT", DemoTest::HongKong(10, 30)},
                     {"NASDAQ", "", DemoTest::NewYork(11, 0)}};
    for (const auto& [market, industry, moment] : exchanges) {
        SCOPED_TRACE(market);
        const DemoTest::TestClock clock(moment);
        DemoQuoteFeed feed(lists, 3, clock.clock());
        // The clock is moved before each tick, so that the ticks happen at different moments and
        // the quotes have a chance to leave their starting values.
        for (int tick = 0; tick < 5; ++tick) {
            clock.Advance(1);
            feed.Tick();
        }
        ListAnswers client(feed);
        ASSERT_TRUE(client.Connected());
        VornQtQuoteDataCenter& center = client.center;
        const QMap<quint64, std::vector<std::string>>& answers = client.answers;
        // The change since the previous close as a fraction: 110 against 100 gives 0.1. A lambda
        // that returns a value cannot use an ASSERT, so a code missing from the lists is recorded
        // as a failure and counted as no change.
        const auto change = [&](const std::string& exchange, const std::string& code) {
            const int i = rows.value(QString::fromStdString(exchange + '|' + code), -1);
            if (i < 0) {
                ADD_FAILURE() << exchange << ' ' << code;
                return 0.0;
            }
            return feed.QuoteOf(i).last / lists.instruments[i].preClose - 1;
        };
        // The two requests differ only in their sort direction: 1 puts the largest change first
        // and 0 the smallest. The test calls no Tick between them and the comparison.
        const quint64 gainers = center.RequestInstrumentList(market, industry, -1, 0, -1, "Updown", 1,
                                                             Tavrel::DataModule::Quote::SubNone).reqID;
        const quint64 losers = center.RequestInstrumentList(market, industry, -1, 0, -1, "Updown", 0,
                                                            Tavrel::DataModule::Quote::SubNone).reqID;
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.contains(gainers) && answers.contains(losers); }, DemoTest::ReplyWait(20000)));
        std::vector<double> up, down;
        for (const std::string& code : answers.value(gainers))
            up.push_back(change(market, code));
        for (const std::string& code : answers.value(losers))
            down.push_back(change(market, code));
        // The order of an empty or very short list would prove nothing, so each exchange's list
        // has to be longer than ten.
        ASSERT_GT(up.size(), 10u);
        EXPECT_TRUE(std::is_sorted(up.rbegin(), up.rend())) << "the largest rise first";
        EXPECT_TRUE(std::is_sorted(down.begin(), down.end())) << "the largest fall first";
        // Strictly greater, so the two lists must really differ. If the direction were ignored,
        // both would begin with the same stock and this would fail.
        EXPECT_GT(up.front(), down.front());
    }
}

// The handicaps subscribe the ordinary book or, for a level-two Hong Kong user, the level-2
// book: both answer at once and are pushed again, moved, on every tick until unsubscribed.
TEST(DemoQuoteFeedTest, SubscribedOrderBooksArePushedOnEveryMove)
{
    const DemoData data = RepositoryData();
    // Hong Kong trades; New York is closed and its books stand.
    const DemoTest::TestClock clock(DemoTest::HongKong(10, 30));
    DemoQuoteFeed feed(data.instruments, 5, clock.clock());
    VornQtQuoteDataCenterConfig config;
    config.host = "127.0.0.1";
    config.port = std::to_string(feed.port());
    config.heartbeatIntervalMs = 0;
    VornQtQuoteDataCenter center(config);
    ASSERT_TRUE(center.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.IsSocketConnected(); }, 10000));

    struct Book
    {
        std::vector<double> bids;
        std::vector<double> asks;
    };
    // The books received, oldest first, under the instrument's code alone; the codes used here are
    // all different. Looking up a code that has had no book yet adds an empty list, so the waits
    // below can ask for its size at any time.
    std::map<std::string, std::vector<Book>> books;
    // One book per content of a reply, read through the content's own getters.
    auto keep = [&](const auto* row, const VornQtQuoteDataCenterCommonInfo& info) {
        // Null here means that the reply held another kind of content than its signal promises.
        // The lambda is generic because the two content classes share these getters but are
        // different types.
        ASSERT_NE(row, nullptr);
        const auto bids = row->GetBuyPriceList();
        const auto asks = row->GetSellPriceList();
        books[info.code].push_back({{bids.begin(), bids.end()}, {asks.begin(), asks.end()}});
    };
    using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseLevel2Content;
    using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMMPContent;
    QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2,
                     [&](VornQtDataModuleQuoteResponseLevel2* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                         for (const auto* content : reply->GetResponseContentList())
                             keep(dynamic_cast<const VornQtDataModuleQuoteResponseLevel2Content*>(content), info);
                     });
    QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP,
                     [&](VornQtDataModuleQuoteResponseMMP* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                         for (const auto* content : reply->GetResponseContentList())
                             keep(dynamic_cast<const VornQtDataModuleQuoteResponseMMPContent*>(content), info);
                     });
    const auto frequency = Tavrel::DataModule::Quote::FreqDefault;
    center.SubscribeLevel2("HKSE", "0700", frequency);
    center.SubscribeMMP("NASDAQ", "AAPL", frequency);
    // The first book of each instrument has to come from the subscription itself, since no tick
    // has been made yet. This also fixes the starting count for the numbers below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return books["0700"].size() == 1 && books["AAPL"].size() == 1; }, 10000));
    for (int tick = 0; tick < 3; ++tick)
        feed.Tick();
    // One book from the subscription and one from each of the three ticks make four.
    ASSERT_TRUE(QTest::qWaitFor([&] { return books["0700"].size() == 4; }, 10000));
    QTest::qWait(100); // a book of AAPL would have come with 0700's
    EXPECT_EQ(books["AAPL"].size(), 1u);

    const struct
    {
        const char* code;
        // The level-2 book has ten prices on each side, the ordinary one five.
        std::size_t levels;
    } cases[] = {{"0700", 10}, {"AAPL", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        int index = -1;
        for (int i = 0; i < data.instruments.size(); ++i)
            if (data.instruments[i].code == QLatin1String(c.code))
                index = i;
        ASSERT_GE(index, 0);
        // The latest book can be held against the feed's current quote because the test has made
        // no tick since it was pushed.
        const Book& last = books[c.code].back();
        ASSERT_EQ(last.bids.size(), c.levels);
        ASSERT_EQ(last.asks.size(), c.levels);
        // At the last trade: the best bid or ask is its price, each side outward.
        const double price = feed.QuoteOf(index).last;
        // The last trade took place at either the best bid or the best ask, so one of the two
        // fronts equals its price. From there the bids fall and the asks rise, and the two never
        // meet.
        EXPECT_TRUE(last.bids.front() == price || last.asks.front() == price) << price;
        EXPECT_LT(last.bids.front(), last.asks.front());
        EXPECT_TRUE(std::is_sorted(last.bids.rbegin(), last.bids.rend()));
        EXPECT_TRUE(std::is_sorted(last.asks.begin(), last.asks.end()));
    }

    // After the unsubscribe no more books come.
    center.UnsubscribeLevel2("HKSE", "0700", frequency);
    // The first book of a later subscription: the back end has read the unsubscribe before it.
    center.SubscribeMMP("HKSE", "0005", frequency);
    ASSERT_TRUE(QTest::qWaitFor([&] { return books["0005"].size() == 1; }, 10000));
    // Counted only now, when the first book of 0005 shows that the unsubscribe has been handled.
    // Any further book of 0700 would then be one too many.
    const std::size_t before = books["0700"].size();
    feed.Tick();
    // The second book of 0005 proves that this tick did push books, so the unchanged count of 0700
    // means that it was left out and not that nothing was sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return books["0005"].size() == 2; }, 10000));
    QTest::qWait(100); // a book of 0700 would have come with 0005's

    EXPECT_EQ(books["0700"].size(), before);
}

TEST(DemoHttpServiceTest, TheStockDetailOfAnInstrumentReadsBackThroughTheClientsReply)
{
    const DemoData data = RepositoryData();
    DemoQuoteFeed feed(KestDemo::DemoMarketLists::Make(data, 5), 5);
    DemoHttpService service(data, &feed);
    struct DetailReply : CRspStockDetail
    {
        using CRspStockDetail::Parse;
    };
    // By quote exchange and code, or as the trade side asks: trade market and trade code. A
    // stock with a short-sell pool carries it.
    const struct
    {
        const char* exchange;
        const char* code;
        // The expected number of shares available for short selling, as text; empty for an
        // instrument without a pool.
        const char* shortPool;
    } cases[] = {{"NASDAQ", "AAPL", "1200000"}, {"HKSE", "0700", ""}, {"NASDAQ", "AAAB", ""},
                 {"US", "AAPL", "1200000"},     {"US", "TSLA", "350000"}, {"US", "BABA", ""},
                 {"HKEX", "00700", ""},         {"HKEX", "0700", ""},        {"NOWHERE", "X", ""}};
    // The same stock is asked for under different names, as NASDAQ or US for AAPL and as HKSE
    // 0700, HKEX 00700 or HKEX 0700 for the Hong Kong one. Each must lead to the same figures,
    // while the reply keeps the name that was asked for.
    for (const auto& [exchange, code, shortPool] : cases) {
        QUrlQuery form;
        form.addQueryItem("symbol", code);
        form.addQueryItem("exchange", exchange);
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(service.baseUrl() + "/quote/detail"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        std::unique_ptr<QNetworkReply> reply(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(10000)) << code;

        CReqStockDetail asked("", true, {});
        asked.m_strSymbol = code;
        asked.m_strExchange = exchange;
        DetailReply parsed;
        // Parse is given the request along with the body, and the detail is then looked up under
        // the symbol and exchange of that request, so both have to be filled in beforehand.
        parsed.Parse(reply->readAll().toStdString(), &asked);
        EXPECT_EQ(parsed.status, 0.0) << code;
        const CRspStockDetail::StStockDetail detail = parsed.GetStockDetail(code, exchange);
        EXPECT_EQ(detail.symbol, code);
        // An unknown instrument is accepted with status 0 and its symbol, but without a name. The
        // checks below must be skipped for it: std::stod throws on an empty text.
        if (std::string(exchange) == "NOWHERE") {
            EXPECT_TRUE(detail.name.empty());
            continue;
        }
        EXPECT_FALSE(detail.name.empty()) << code;
        EXPECT_GT(std::stod(detail.SharesOut), 0) << code;
        EXPECT_GT(std::stod(detail.peexclxor), 0) << code;
        EXPECT_GT(std::stod(detail.ttmdivshr), 0) << code;
        EXPECT_FALSE(detail.DivYield_CurTTM.empty()) << code;
        // 腾讯控股 is the demo's one stock financed at three times.
        EXPECT_EQ(detail.loan_rate == "3", std::string(code).find("0700") != std::string::npos) << code;
        // The rate is compared as text, so "1" passes and "1.0" would not.
        EXPECT_TRUE(detail.loan_rate == "1" || detail.loan_rate == "0.6" || detail.loan_rate == "3") << code;
        EXPECT_FALSE(detail.usd_cny_rate.empty() || detail.hkd_cny_rate.empty()) << code;
        EXPECT_EQ(detail.going_short.available, shortPool) << exchange << " " << code;
    }
}

// The handicap panel's reference data: every demo sector has constituents the quote socket
// prices, HSI and MHI contracts list their months (all priced) and their terms with day and
// night hours, their stock details name the exchange and root, and 9988 carries a notice;
// all read back through the client's reply classes.
TEST(DemoHttpServiceTest, TheHandicapReferenceDataReadsBackThroughTheClientsReplies)
{
    const DemoData data = RepositoryData();
    const KestDemo::DemoMarketLists lists = KestDemo::DemoMarketLists::Make(data, 7);
    DemoQuoteFeed feed(lists, 7);
    DemoHttpService service(data, &feed);
    // Sends the same fields in either of two ways: in the address for a GET, in the body for a
    // POST. The raw reply is returned, because each of the client's classes parses its own.
    const auto call = [&](const char* method, const QString& path, const QMap<QString, QString>& fields) {
        QUrlQuery form;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            form.addQueryItem(it.key(), it.value());
        QNetworkAccessManager network;
        const bool post = std::string(method) == "POST";
        QUrl url(service.baseUrl() + path);
        if (!post)
            url.setQuery(form);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        std::unique_ptr<QNetworkReply> reply(post ? network.post(request, form.toString(QUrl::FullyEncoded).toUtf8())
                                                  : network.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        EXPECT_TRUE(finished.wait(10000)) << path.toStdString();
        return reply->readAll().toStdString();
    };
    // Looks in the instruments of the lists, which are the ones this feed was built from. Finding
    // a row there is what the checks below take as having a price.
    const auto priced = [&](const std::string& exchange, const std::string& code) {
        return std::any_of(lists.instruments.begin(), lists.instruments.end(), [&](const KestDemo::Instrument& row) {
            return row.exchange.toStdString() == exchange && row.code.toStdString() == code;
        });
    };
    for (const char* sector : {"BK1001", "BK1002", "BK1003", "BK1004", "BK1005", "BK2001", "BK2002", "BK2003",
                              "BK2004", "BK2005"}) {
        struct Reply : CRspBoardStocks
        {
            using CRspBoardStocks::Parse;
        } parsed;
        CReqBoardStocks asked("", false, {});
        parsed.Parse(call("GET", "/quote/boardstocks", {{"code", sector}, {"type", "4"}}), &asked);
        // The parsed rows are stored under the id of the request, so the object given to Parse has
        // to be the one asked here. If nothing was stored, the lookup gives an empty list and the
        // next line reports the sector.
        const auto& rows = parsed.m_mapStocks[asked.GetReqID()];
        EXPECT_FALSE(rows.empty()) << sector;
        for (const auto& row : rows)
            EXPECT_TRUE(priced(row.exchange, row.symbol)) << sector << " " << row.symbol;
    }
    for (const char* root : {"HSI", "MHI"}) {
        struct Futures : CRspQHList
        {
            using CRspQHList::Parse;
        } futures;
        CReqQHList asked("", false, {});
        futures.Parse(call("GET", "/quote/qhlist", {{"symbol", QString(root) + "2612"}, {"exchange", "FU"}}), &asked);
        // The request names one month, 2612, but the answer covers the whole root: six contracts,
        // each with the root as its future_type.
        ASSERT_EQ(futures.m_vecQH.size(), 6u) << root;
        for (const auto& row : futures.m_vecQH) {
            // The request says FU, while the rows come back with HKEX, the exchange under which
            // the quote socket knows these contracts.
            EXPECT_EQ(row.market, "HKEX");
            EXPECT_EQ(row.future_type, root);
            EXPECT_TRUE(priced(row.market, row.symbol)) << row.symbol;
        }
        struct Terms : CRspContract
        {
            using CRspContract::Parse;
        } terms;
        CReqContract contract("", true, {});
        contract.m_strSymbol = std::string(root) + "2701";
        contract.m_strExchange = "FU";
        terms.Parse(call("POST", "/quote/contract", {{"symbol", QString(root) + "2701"}, {"exchange", "FU"}}),
                    &contract);
        const CRspContract::StContract record = terms.GetContract(contract.m_strSymbol, "FU");
        EXPECT_EQ(record.market_name, "香港期货交易所") << root;
        // The day and night hours come in one text with ### between them. Two parts mean that the
        // separator stands there exactly once.
        EXPECT_EQ(QString::fromStdString(record.trade_time).split("###").size(), 2) << root;

        struct DetailReply : CRspStockDetail
        {
            using CRspStockDetail::Parse;
        } detail;
        CReqStockDetail asked2("", true, {});
        asked2.m_strSymbol = contract.m_strSymbol;
        asked2.m_strExchange = "FU";
        detail.Parse(call("POST", "/quote/detail", {{"symbol", QString(root) + "2701"}, {"exchange", "FU"}}), &asked2);
        const CRspStockDetail::StStockDetail future = detail.GetStockDetail(asked2.m_strSymbol, "FU");
        EXPECT_EQ(future.market, "HKEX") << root;
        EXPECT_EQ(future.future_type, root);
    }
    struct DetailReply : CRspStockDetail
    {
        using CRspStockDetail::Parse;
    } noticed;
    CReqStockDetail asked("", true, {});
    asked.m_strSymbol = "9988";
    asked.m_strExchange = "HKEX";
    noticed.Parse(call("POST", "/quote/detail", {{"symbol", "9988"}, {"exchange", "HKEX"}}), &asked);
    EXPECT_EQ(noticed.GetStockDetail("9988", "HKEX").quote_notice.size(), 1u);
    // Unknown ones are accepted and empty.
    struct Futures : CRspQHList
    {
        using CRspQHList::Parse;
    } none;
    // This request names a contract that does not exist and gives no exchange. The answer must
    // still be an accepted one, with status 0 and no rows, so that the client does not take it for
    // an error.
    CReqQHList unknown("", false, {});
    none.Parse(call("GET", "/quote/qhlist", {{"symbol", "ZZZ1"}}), &unknown);
    EXPECT_EQ(none.status, 0.0);
    EXPECT_TRUE(none.m_vecQH.empty());
}

// Today's orders of the three demo accounts at their back ends' paths, a cancel there, and
// the history of the last week.
// A form posted to the service, as the client's trade calls post it; the reply's JSON.
QJsonObject PostForm(const DemoHttpService& service, const QString& path, const QMap<QString, QString>& fields)
{
    QUrlQuery form;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        form.addQueryItem(it.key(), it.value());
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(service.baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Fully encoded, the form has its spaces and non-ASCII characters as percent codes; a space
    // becomes %20. The body is then plain ASCII, as the content type set above requires.
    std::unique_ptr<QNetworkReply> reply(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    EXPECT_TRUE(finished.wait(10000)) << path.toStdString();
    // A body that is not a JSON object comes back as an empty one, and its missing fields then
    // read as 0 or as empty text.
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// Runs the same steps for three accounts, each on its own family of paths: list today's orders,
// cancel the first, list again and read the week's history.
TEST(DemoHttpServiceTest, EachDemoAccountListsAndCancelsTodaysOrdersOnItsBackEnd)
{
    const DemoData data = RepositoryData();
    // A Hong Kong morning once the seeded orders' hours have come.
    const DemoTest::TestClock clock(DemoTest::HongKong(10, 30));
    DemoQuoteFeed feed(data.instruments, 3, clock.clock());
    DemoHttpService service(data, &feed);
    const auto post = [&](const QString& path, const QMap<QString, QString>& fields) {
        return PostForm(service, path, fields);
    };
    const struct
    {
        const char* token;
        const char* list;
        const char* cancel;
        int orders;
        const char* history;
        // Each account has four orders from the earlier days: 3 + 4 = 7 for the first two and 4 +
        // 4 = 8 for the third. Changing the seeded orders means changing these totals.
        int weekOrders; // today's and those of the six days before
    } accounts[] = {
        {"demo-token-900001", "/trade/todayOrder", "/trade/orderActionCancel", 3, "/trade/historyOrder", 7},
        {"demo-token-900002", "/trade_IB/todayOrderIB", "/trade_IB/orderActionCancelIB", 3,
         "/trade_IB/historyOrderIB", 7},
        {"demo-token-900003", "/trade_ST/todayOrderST", "/trade_ST/orderActionCancelST", 4,
         "/trade_ST/historyOrderST", 8},
    };
    for (const auto& account : accounts) {
        SCOPED_TRACE(account.list);
        EXPECT_TRUE(service.routes().contains(QStringLiteral("POST ") + account.list));
        const QJsonArray orders =
            post(account.list, {{"token", account.token}})["data"].toObject()["list"].toArray();
        ASSERT_EQ(orders.size(), account.orders);
        const QJsonObject first = orders[0].toObject();
        // The first order of the list has to be one that can still be cancelled, since it is the
        // one the rest of the loop works on. The flag is the text "1", not a number.
        ASSERT_EQ(first["enable_cancel"].toString(), QStringLiteral("1"));
        // A cancel names the order by its number and, if it has related orders, by the first of
        // those after a comma, as in "123,456". An order without any goes out with its own number
        // alone.
        QString key = first["order_no"].toString();
        const QJsonArray related = first["related_orders"].toArray();
        if (!related.isEmpty())
            key += QLatin1Char(',') + related[0].toString();
        const auto list = [&](const char* category) {
            return post(account.list, {{"token", account.token}, {"category", category}})["data"]
                .toObject()["list"]
                .toArray();
        };
        const QJsonObject cancelled =
            post(account.cancel, {{"token", account.token}, {"tradeToken", "t"}, {"order_no", key}});
        EXPECT_EQ(cancelled["status"].toInt(), 0);
        // The cancelled order must stay in the list at the same place and show the new state in
        // its description; it is not removed.
        EXPECT_EQ(list("0")[0].toObject()["order_status_desc"].toString(), QStringLiteral("已撤单"));
        EXPECT_FALSE(list("1").isEmpty()) << "some of today's deals";

        // The record pages ask by the brokerage's (Hong Kong) date.
        const QDate today = DemoTest::HongKong(10, 30).date();
        const QJsonArray week = post(account.history, {{"token", account.token},
                                                       {"from_trade_date", today.addDays(-7).toString(Qt::ISODate)},
                                                       {"to_trade_date", today.toString(Qt::ISODate)},
                                                       {"page", "1"},
                                                       {"page_size", "100"}})["data"]
                                    .toObject()["list"]
                                    .toArray();
        // The week's history contains today's orders as well, the cancelled one included:
        // cancelling changes an order's state and not the number of orders.
        EXPECT_EQ(week.size(), account.weekOrders);
    }
}

} // namespace

// An application the service accepts is one the subscription history then lists.
TEST(DemoHttpServiceTest, AnAcceptedIpoApplicationIsListedAfterwards)
{
    const DemoData data = RepositoryData();
    DemoHttpService service(data, nullptr);
    const auto post = [&](const QString& path, const QMap<QString, QString>& fields) {
        return PostForm(service, path, fields);
    };
    // The fields that both requests share. Each request starts from its own copy, so what is added
    // for the application does not get into the query.
    const QMap<QString, QString> account{{"token", "demo-token-900001"}, {"tradeToken", "t"}};
    QMap<QString, QString> application = account;
    application.insert({{"exchange", "HKEX"}, {"symbol", "09866"}, {"qty", "200"}, {"loan_ratio", "0"}});
    ASSERT_EQ(post("/trade/ipoadd", application)["status"].toDouble(), 0);
    QMap<QString, QString> query = account;
    query.insert({{"type", "1"}, {"page", "1"}, {"page_size", "20"}});
    // at(0) on an empty array gives an undefined value, not a crash, so a missing application
    // shows up in the two checks below as empty text. The new application is expected at the
    // front.
    const QJsonObject first = post("/trade/ipoorders", query)["data"].toObject()["list"].toArray().at(0).toObject();
    EXPECT_EQ(first["symbol"].toString(), QStringLiteral("09866"));
    EXPECT_EQ(first["apply_qty"].toString(), QStringLiteral("200"));
    // The same again is refused while the first awaits its allotment.
    EXPECT_NE(post("/trade/ipoadd", application)["status"].toDouble(), 0);
}
