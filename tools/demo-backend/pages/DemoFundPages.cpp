/*
 * Answers the fund pages' POST calls with JSON bodies of a status, a text and a data object. Serve
 * registers one route per call, and each route checks the origin and the token before it hands the
 * form to Apply or Withdrawable. Apply validates an application, takes a withdrawal from the order
 * book and then adds a record; Withdrawable only reads the book. The book and the records are held
 * by reference and must outlive this object, as this object must outlive the routes.
 */
#include "DemoFundPages.h"

#include "DemoFundRecords.h"
#include "DemoOrderBook.h"
#include "DemoRates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace KestDemo {

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

// These codes go into the body's "status" field, where 0 means success; they are separate from the
// HTTP status of the reply.
constexpr int kSignIn = 1001;
constexpr int kBadInput = 1002;
constexpr int kBeyondWithdrawable = 2005;

QByteArray Reply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// The currencies of the pages, by their codes in the fund calls, and their names.
const QList<QPair<QString, QString>>& PageCurrencies()
{
    static const QList<QPair<QString, QString>> currencies{{QStringLiteral("HKD"), QStringLiteral("港元")},
                                                           {QStringLiteral("USD"), QStringLiteral("美元")}};
    return currencies;
}

// A code outside the page currencies gets the yuan's name. Apply asks only after it has checked
// the code, so "CNY" is the one case that reaches the fallback.
QString NameOf(const QString& code)
{
    for (const auto& [currency, name] : PageCurrencies())
        if (currency == code)
            return name;
    return QStringLiteral("人民币");
}

// The English locale groups thousands whatever the system locale is: 1e9 becomes
// "1,000,000,000.00".
QString Grouped(double amount)
{
    return QLocale(QLocale::English).toString(amount, 'f', 2);
}

} // namespace

DemoFundPages::DemoFundPages(DemoOrderBook& accounts, DemoFundRecords& records)
    : m_accounts(accounts), m_records(records)
{
}

// The checks run from the sign-in to the currency to the amount, and the first failure decides the
// reply. Nothing is changed before they have passed.
QByteArray DemoFundPages::Apply(const QString& token, const QMap<QString, QString>& form, bool deposit)
{
    // The fund calls name the yuan "CNY"; the accounts hold "CNH".
    const QString given = form.value(QStringLiteral("ccy"));
    const QString currency = given == QLatin1String("CNY") ? QStringLiteral("CNH") : given;
    bool amountOk = false;
    // The conversion also accepts "inf" and "nan", hence the finite check below. Unreadable text
    // ends as amount 0, which the test for a positive amount refuses.
    const double typed = form.value(QStringLiteral("amount")).trimmed().toDouble(&amountOk);
    // The balance and the record move by the same cents.
    const double amount = amountOk && std::isfinite(typed) ? DemoRates::Cents(typed) : 0;
    if (token.isEmpty())
        return Reply(kSignIn, QStringLiteral("请重新登录"));
    if (given != QLatin1String("HKD") && given != QLatin1String("USD") && given != QLatin1String("CNY"))
        return Reply(kBadInput, QStringLiteral("不支持该币种"));
    if (!(amount > 0))
        return Reply(kBadInput, QStringLiteral("请输入大于0的金额"));
    if (amount > kLargestAmount)
        return Reply(kBadInput, QStringLiteral("单笔金额不能超过%1").arg(Grouped(kLargestAmount)));
    // A withdrawal holds its money at once; a deposit counts once the money has arrived.
    if (!deposit && !m_accounts.Withdraw(token, currency, amount))
        return Reply(kBeyondWithdrawable, QStringLiteral("可提金额不足：%1最多可提%2")
                                              .arg(NameOf(given), Grouped(m_accounts.Withdrawable(token, currency))));
    // Reached by a withdrawal only after the book has given the money, so a refused one leaves no
    // record. The record keeps the form's code, "CNY", while the book was asked for "CNH".
    m_records.Add(token, deposit ? QStringLiteral("1") : QStringLiteral("2"), amount, given);
    return Reply(0, deposit ? QStringLiteral("存入通知已提交，审核中") : QStringLiteral("提取申请已提交，审核中"));
}

// Amounts are texts with two decimals and no grouping, such as "1234.50", unlike the grouped
// amounts in the refusal texts. The yuan is not listed, although Apply accepts it.
QByteArray DemoFundPages::Withdrawable(const QString& token)
{
    if (token.isEmpty())
        return Reply(kSignIn, QStringLiteral("请重新登录"));
    QJsonArray list;
    for (const auto& [currency, name] : PageCurrencies())
        list.append(QJsonObject{{"ccy", currency},
                                {"name", name},
                                {"amount", QString::number(m_accounts.Withdrawable(token, currency), 'f', 2)}});
    return Reply(0, QStringLiteral("ok"), {{"list", list}});
}

void DemoFundPages::Serve(KestTest::HttpTestServer& server)
{
    // Copied into each handler, since the handlers run after this method has returned.
    const QByteArray origin = server.baseUrl().toLatin1();
    const auto serve = [&](const char* path, std::function<QByteArray(const QString&, const QMap<QString, QString>&)> call) {
        server.route("POST", path, [origin, call](const HttpRequestRecord& request) {
            // Browsers name the origin of every POST; only the pages of this server may call.
            const QByteArray from = request.header("Origin");
            // A request that names no origin goes on to the token check.
            if (!from.isEmpty() && from != origin)
                return HttpReply::json(Reply(403, QStringLiteral("不允许的来源")), 403);
            const QString token = QString::fromUtf8(request.header("Token")).trimmed();
            if (token.isEmpty())
                return HttpReply::json(Reply(kSignIn, QStringLiteral("请重新登录")), 401);
            HttpReply reply = HttpReply::json(call(token, request.form()));
            // The reply carries account data, so the browser is told to keep no copy of it.
            reply.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
            return reply;
        });
    };
    serve(kWithdrawablePath, [this](const QString& token, const QMap<QString, QString>&) { return Withdrawable(token); });
    serve(kWithdrawPath, [this](const QString& token, const QMap<QString, QString>& form) {
        return Apply(token, form, false);
    });
    serve(kDepositPath, [this](const QString& token, const QMap<QString, QString>& form) {
        return Apply(token, form, true);
    });
}

} // namespace KestDemo
