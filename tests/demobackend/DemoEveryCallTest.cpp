// Every call a page of the client makes has its address in the demo configuration, and the
// address answers with a reply of the back end's form, never "not served".
#include "DemoConfigWriter.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoTestData.h"

#include "CApiUrlCfg.h"
#include "TradeCallTable.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ApiUrlCfg::ApiUrlSection;

// The calls outside the trade centers' table, with their methods: login and watch list,
// the quote center's reference data, the search box, the world index and the alerts.
const std::vector<std::tuple<ApiUrlSection, const char*, bool>> kOtherCalls = {
    {ApiUrlCfg::user, "login", true},          {ApiUrlCfg::optional, "lists", false},
    {ApiUrlCfg::optional, "add", true},        {ApiUrlCfg::optional, "del", true},
    {ApiUrlCfg::optional, "modify", true},     {ApiUrlCfg::quote, "search", true},
    {ApiUrlCfg::quote, "detail", true},        {ApiUrlCfg::quote, "lists", false},
    {ApiUrlCfg::quote, "boardlist", false},    {ApiUrlCfg::quote, "boardstocks", false},
    {ApiUrlCfg::quote, "riskstocklist", false}, {ApiUrlCfg::quote, "qhlist", false},
    {ApiUrlCfg::quote, "contract", true},      {ApiUrlCfg::quote_old, "selectlists", false},
    {ApiUrlCfg::Rights, "dividends", false},   {ApiUrlCfg::sina_index, "index", false},
    {ApiUrlCfg::warning, "lists", false},      {ApiUrlCfg::warning, "history", false},
    {ApiUrlCfg::warning, "add", true},         {ApiUrlCfg::warning, "del", true},
};

struct Answer
{
    int httpStatus = 0;
    QByteArray body;
};

Answer Call(QNetworkAccessManager& network, const QString& url, bool post)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(post ? network.post(request, QByteArrayLiteral("token=demo-token-900003"))
                                              : network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

TEST(DemoEveryCall, EveryCallOfTheClientHasAnAddressThatAnswers)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    KestDemo::DemoHttpService service(data, nullptr);
    QTemporaryDir folder;
    const QByteArray written = DemoTest::WrittenConfigFile(service, data, QDir(folder.path()), "apiurlcfg.json");
    ASSERT_FALSE(written.isEmpty());
    CApiUrlCfg* addresses = CApiUrlCfg::GetInstance();
    addresses->LoadFromData(written);

    std::vector<std::tuple<ApiUrlSection, std::string, bool>> calls;
    for (const TradeCall& call : TradeCalls::All())
        calls.emplace_back(call.section, call.apiKey, true); // the trade calls are posts
    for (const auto& [section, key, post] : kOtherCalls)
        calls.emplace_back(section, key, post);

    QNetworkAccessManager network;
    for (const auto& [section, key, post] : calls) {
        SCOPED_TRACE(std::to_string(int(section)) + "/" + key);
        const std::string url = addresses->GetApiUrl(section, key);
        ASSERT_FALSE(url.empty()) << "no address configured";
        const Answer answer = Call(network, QString::fromStdString(url), post);
        EXPECT_EQ(answer.httpStatus, 200) << answer.body.toStdString();
        if (key == "index")
            continue; // the world index is script text
        EXPECT_TRUE(QJsonDocument::fromJson(answer.body).isObject()) << answer.body.toStdString();
    }
    addresses->Reload();
}

} // namespace
