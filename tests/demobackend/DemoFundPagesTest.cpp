// The brokerage's deposit and withdrawal pages of the demo: what their scripts call, with the
// login token in the "Token" header as the pages send it, and what the client's fund history
// and account figures then read.
#include "DemoHttpService.h"
#include "DemoTestData.h"
#include "DemoTradeReaders.h"
#include "pages/DemoFundPages.h"

#include "CRspCashIO.h"
#include "CRspCashPosition.h"
#include "CRspPortfolIO.h"
#include "CRspPortfolioST.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Form = QMap<QString, QString>;
using Headers = QList<QPair<QByteArray, QByteArray>>;
using KestDemo::DemoFundPages;

const char* const kStandard = "demo-token-900001";
const char* const kGlobal = "demo-token-900004";
const char* const kST = "demo-token-900003";

double Value(const std::string& text)
{
    return QString::fromStdString(text).toDouble();
}

struct Answer
{
    int http = 0;
    int status = -1;
    QString info;
    QJsonObject data;
};

class DemoFundPagesTest : public ::testing::Test
{
protected:
    // The page's own call: a POST of its origin with the login token in the header.
    Answer Call(const char* path, const Form& fields, const char* token, Headers headers = {})
    {
        if (token)
            headers.append(qMakePair(QByteArray("Token"), QByteArray(token)));
        headers.append(qMakePair(QByteArray("Origin"), service.baseUrl().toLatin1()));
        return Post(path, fields, headers);
    }

    Answer Post(const QString& path, const Form& fields, const Headers& headers = {})
    {
        int http = 0;
        const QJsonObject body = QJsonDocument::fromJson(Raw(path, fields, headers, &http)).object();
        return {http, body.value("status").toInt(-1), body.value("info").toString(), body.value("data").toObject()};
    }

    QByteArray Raw(const QString& path, const Form& fields, const Headers& headers = {}, int* http = nullptr)
    {
        QUrlQuery form;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            form.addQueryItem(it.key(), it.value());
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(service.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        std::unique_ptr<QNetworkReply> reply(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        EXPECT_TRUE(finished.wait(DemoTest::ReplyWait(10000))) << path.toStdString();
        if (http)
            *http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return reply->readAll();
    }

    // What the page shows may be withdrawn of a currency.
    double Withdrawable(const char* token, const char* currency)
    {
        const Answer answer = Call(DemoFundPages::kWithdrawablePath, {}, token);
        EXPECT_EQ(answer.status, 0) << answer.info.toStdString();
        for (const QJsonValue& row : answer.data.value("list").toArray())
            if (row["ccy"].toString() == QLatin1String(currency))
                return row["amount"].toString().toDouble();
        ADD_FAILURE() << currency;
        return -1;
    }

    double Cash(const char* token, const char* currency)
    {
        const Answer answer = Post("/trade/position", {{"token", token}});
        for (const QJsonValue& row : answer.data.value("list").toArray())
            if (row["ccy"].toString() == QLatin1String(currency))
                return row["avail_amt"].toString().toDouble();
        return 0;
    }

    // The account's fund history as the client's fund-history page reads it, newest first.
    std::vector<CRspCashIO::StCash> History(const char* token)
    {
        std::vector<CRspCashIO::StCash> records;
        readers.Read<CRspCashIO>(Raw("/trade/cashIo", {{"token", token}, {"from_trade_date", "2000-01-01"},
                                                       {"to_trade_date", "2100-01-01"}, {"type", "0"}}))
            ->GetCashs(records);
        return records;
    }

    double AvailableCash(const char* token)
    {
        return Value(readers.Read<CRspPortfolIO>(Raw("/trade/portfolio", {{"token", token}}))->total_avail_cash);
    }

    static QString Grouped(double amount) { return QLocale(QLocale::English).toString(amount, 'f', 2); }

    KestDemo::DemoData data = DemoTest::RepositoryData();
    KestDemo::DemoHttpService service{data, nullptr};
    DemoTest::TradeReaders readers;
};

// The withdrawal page shows what may be withdrawn (the account's available cash: its waiting
// order and application hold the rest), refuses more with that amount named, and takes a
// withdrawal within it out of the cash at once, listed under review in the fund history.
TEST_F(DemoFundPagesTest, AWithdrawalTakesNoMoreThanMayBeWithdrawn)
{
    const double most = Withdrawable(kStandard, "HKD");
    // The account's available cash as it shows it (its waiting order and application hold the
    // rest).
    EXPECT_NEAR(most, AvailableCash(kStandard), 0.001);
    const double cash = Cash(kStandard, "HKD");
    ASSERT_GT(most, 1000);
    ASSERT_LT(most, cash) << "what waits is held";
    const size_t records = History(kStandard).size();

    for (const QString& amount : {QString::number(most + 0.01, 'f', 2), QStringLiteral("99999999")}) {
        SCOPED_TRACE(amount.toStdString());
        const Answer refused = Call(DemoFundPages::kWithdrawPath, {{"ccy", "HKD"}, {"amount", amount}}, kStandard);
        EXPECT_NE(refused.status, 0);
        EXPECT_EQ(refused.info, QStringLiteral("可提金额不足：港元最多可提") + Grouped(most));
        EXPECT_DOUBLE_EQ(Cash(kStandard, "HKD"), cash) << "nothing taken";
        EXPECT_EQ(History(kStandard).size(), records) << "nothing listed";
    }

    const Answer taken = Call(DemoFundPages::kWithdrawPath, {{"ccy", "HKD"}, {"amount", "1000"}}, kStandard);
    ASSERT_EQ(taken.status, 0) << taken.info.toStdString();
    EXPECT_EQ(taken.info, QStringLiteral("提取申请已提交，审核中"));
    EXPECT_DOUBLE_EQ(Cash(kStandard, "HKD"), cash - 1000);
    EXPECT_DOUBLE_EQ(Withdrawable(kStandard, "HKD"), most - 1000);
    const std::vector<CRspCashIO::StCash> listed = History(kStandard);
    ASSERT_EQ(listed.size(), records + 1);
    EXPECT_EQ(listed.front().title, "出金");
    EXPECT_EQ(listed.front().money, "1000.00");
    EXPECT_EQ(listed.front().ccy, "HKD");
    EXPECT_EQ(listed.front().status, "审核中");
    EXPECT_EQ(History(kGlobal).size(), records) << "another account's history";
}

// The deposit page's notice is listed under review and moves no money until it has arrived.
TEST_F(DemoFundPagesTest, ADepositNoticeWaitsForReview)
{
    const double dollars = Cash(kStandard, "USD");
    const size_t records = History(kStandard).size();
    const Answer noticed = Call(DemoFundPages::kDepositPath, {{"ccy", "USD"}, {"amount", "5000.5"}}, kStandard);
    ASSERT_EQ(noticed.status, 0) << noticed.info.toStdString();
    EXPECT_EQ(noticed.info, QStringLiteral("存入通知已提交，审核中"));
    EXPECT_DOUBLE_EQ(Cash(kStandard, "USD"), dollars);
    const std::vector<CRspCashIO::StCash> listed = History(kStandard);
    ASSERT_EQ(listed.size(), records + 1);
    EXPECT_EQ(listed.front().title, "入金");
    EXPECT_EQ(listed.front().money, "5000.50");
    EXPECT_EQ(listed.front().ccy, "USD");
    EXPECT_EQ(listed.front().status, "审核中");
}

// The pages' calls act for the account of the token in their header alone, only from the
// pages' own origin; bad input is refused with its reason. Nothing else moves money.
TEST_F(DemoFundPagesTest, ThePagesActForTheirTokenOnlyAndRefuseBadInput)
{
    const QByteArray own = service.baseUrl().toLatin1();
    const struct
    {
        const char* what;
        const char* path;
        Form fields;
        Headers headers;
        int http;
        const char* info;
    } cases[] = {
        {"a token in the form only", DemoFundPages::kWithdrawPath, {{"ccy", "HKD"}, {"amount", "100"}, {"token", kStandard}},
         {{"Origin", own}}, 401, "请重新登录"},
        {"another origin", DemoFundPages::kDepositPath, {{"ccy", "HKD"}, {"amount", "100"}},
         {{"Token", kStandard}, {"Origin", "http://attacker.example"}}, 403, "不允许的来源"},
        {"another origin asking", DemoFundPages::kWithdrawablePath, {},
         {{"Token", kStandard}, {"Origin", "null"}}, 403, "不允许的来源"},
        {"an unknown currency", DemoFundPages::kWithdrawPath, {{"ccy", "SGD"}, {"amount", "100"}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "不支持该币种"},
        {"no amount", DemoFundPages::kDepositPath, {{"ccy", "HKD"}, {"amount", ""}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "请输入大于0的金额"},
        {"text", DemoFundPages::kWithdrawPath, {{"ccy", "HKD"}, {"amount", "1,000"}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "请输入大于0的金额"},
        {"below a cent", DemoFundPages::kWithdrawPath, {{"ccy", "HKD"}, {"amount", "0.004"}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "请输入大于0的金额"},
        {"negative", DemoFundPages::kDepositPath, {{"ccy", "HKD"}, {"amount", "-5"}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "请输入大于0的金额"},
        {"not a number", DemoFundPages::kDepositPath, {{"ccy", "HKD"}, {"amount", "nan"}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "请输入大于0的金额"},
        {"endless", DemoFundPages::kDepositPath, {{"ccy", "HKD"}, {"amount", "inf"}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "请输入大于0的金额"},
        {"too large", DemoFundPages::kDepositPath, {{"ccy", "HKD"}, {"amount", "1e12"}},
         {{"Token", kStandard}, {"Origin", own}}, 200, "单笔金额不能超过1,000,000,000.00"},
    };
    const double cash = Cash(kStandard, "HKD");
    const size_t records = History(kStandard).size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer refused = Post(QLatin1String(c.path), c.fields, c.headers);
        EXPECT_EQ(refused.http, c.http);
        EXPECT_NE(refused.status, 0);
        EXPECT_EQ(refused.info, QString::fromUtf8(c.info));
        EXPECT_TRUE(refused.data.isEmpty());
        EXPECT_DOUBLE_EQ(Cash(kStandard, "HKD"), cash);
        EXPECT_EQ(History(kStandard).size(), records);
    }

    // A form naming another account changes nothing of it: the header's account withdraws.
    const double global = Cash(kGlobal, "HKD");
    const Answer taken = Call(DemoFundPages::kWithdrawPath,
                              {{"ccy", "HKD"}, {"amount", "100"}, {"token", kStandard}, {"trade_account", kStandard}},
                              kGlobal);
    ASSERT_EQ(taken.status, 0) << taken.info.toStdString();
    EXPECT_DOUBLE_EQ(Cash(kGlobal, "HKD"), global - 100);
    EXPECT_DOUBLE_EQ(Cash(kStandard, "HKD"), cash);
    EXPECT_EQ(History(kStandard).size(), records);
}

// The ST account may not take out the cash that holds its derivatives' margin: what it may
// withdraw is its available margin, and the fund history it reads through its own back end
// lists the withdrawal.
TEST_F(DemoFundPagesTest, TheSTAccountKeepsTheMarginOfItsDerivatives)
{
    const double margin =
        Value(readers.Read<CRspPortfolioST>(Raw("/trade_ST/portfolioST", {{"token", kST}, {"tradeToken", "t"}}))
                  ->total_avail_margin);
    const double most = Withdrawable(kST, "HKD");
    ASSERT_GT(most, 0);
    EXPECT_LT(most, Cash(kST, "HKD")) << "held for the margin";
    EXPECT_NEAR(most, margin, 0.001);
    EXPECT_NE(Call(DemoFundPages::kWithdrawPath, {{"ccy", "HKD"}, {"amount", QString::number(most + 1, 'f', 2)}}, kST)
                  .status,
              0);
    ASSERT_EQ(Call(DemoFundPages::kWithdrawPath, {{"ccy", "HKD"}, {"amount", "2000"}}, kST).status, 0);
    std::vector<CRspCashIO::StCash> records;
    readers.Read<CRspCashIO>(Raw("/trade_ST/cashIoST", {{"token", kST}, {"from_trade_date", "2000-01-01"},
                                                        {"to_trade_date", "2100-01-01"}, {"type", "2"}}))
        ->GetCashs(records);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().money, "2000.00");
}

} // namespace
