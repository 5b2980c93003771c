/*
 * Answers the currency desk's requests with compact JSON: balances, a pair's rate, a new exchange
 * and the past ones. The constructor dates the past exchanges of the data into m_pastOrders, and a
 * login token gets its own copy of that list in m_orders when it is first used. Balances are not
 * kept here: Holdings reads them from the order book, and Swap has the order book move the money
 * before it files a record. m_mutex guards m_orders and the running number; rates and templates
 * stay as the constructor set them.
 */
#include "DemoCurrencyDesk.h"

#include "DemoOrderBook.h"

#include <QJsonDocument>
#include <QLocale>
#include <QMutexLocker>

#include <cmath>

namespace KestDemo {

namespace {

// Status 0 means done and 1 refused, with the reason in info. A refusal still carries data, as an
// empty object.
QByteArray Reply(double status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

QString Amount(double value)
{
    return QString::number(value, 'f', 2);
}

// The date has to stay the first ten characters: Orders cuts them off to compare days.
constexpr const char* kTimeFormat = "yyyy-MM-dd hh:mm:ss";

} // namespace

DemoCurrencyDesk::DemoCurrencyDesk(const QJsonObject& data, DemoOrderBook& accounts, Clock clock)
    : m_accounts(accounts)
    , m_clock(std::move(clock))
    , m_cashTemplate(data.value("cash").toArray())
    , m_sections(data.value("sections").toArray())
    , m_rates(data.value("rates").toObject())
{
    const QDate today = m_clock().date();
    // File order is kept here and Swap prepends, so the data must list its newest exchange first
    // for replies to run newest first.
    for (const QJsonValue& value : data.value("orders").toArray()) {
        // take() removes daysAgo and time while reading them, so these two fields do not reach the
        // client.
        QJsonObject order = value.toObject();
        // The currency market trades Monday to Friday.
        const QDateTime when(DemoMarketClock::TradingDateBefore(today, order.take("daysAgo").toInt()),
                             QTime::fromString(order.take("time").toString(), QStringLiteral("hh:mm:ss")),
                             DemoMarketClock::Brokerage());
        const QString stamp = when.toString(QLatin1String(kTimeFormat));
        order.insert("created_time", stamp);
        order.insert("updated_time", stamp);
        order.insert("order_no", QStringLiteral("FX%1").arg(m_nextNumber++, 6, 10, QLatin1Char('0')));
        order.insert("from_ccy_name", NameOf(order.value("from_ccy").toString()));
        order.insert("to_ccy_name", NameOf(order.value("to_ccy").toString()));
        m_pastOrders.append(order);
    }
}

QString DemoCurrencyDesk::NameOf(const QString& code) const
{
    for (const QJsonValue& value : m_cashTemplate)
        if (value.toObject().value("currency").toString() == code)
            return value.toObject().value("name").toString();
    return code;
}

// Looks the pair up in the given direction only and does not derive a rate from the reverse pair.
// A pair that is not listed gives 0, which Rate and Swap refuse.
double DemoCurrencyDesk::RateOf(const QString& from, const QString& to) const
{
    return m_rates.value(from).toObject().value(to).toDouble(0);
}

// The caller must hold m_mutex for as long as it uses the reference, since it points into
// m_orders. An unseen token starts with a copy of m_pastOrders, so its new exchanges stay out of
// other tokens' lists.
QJsonArray& DemoCurrencyDesk::OrdersOf(const QString& token)
{
    auto found = m_orders.find(token);
    if (found == m_orders.end())
        found = m_orders.insert(token, m_pastOrders);
    return *found;
}

QByteArray DemoCurrencyDesk::Holdings(const QMap<QString, QString>& form)
{
    // What waiting buys reserve is no longer there to exchange.
    const QMap<QString, double> held = m_accounts.AvailableCash(form.value("token"));
    QJsonArray cash;
    bool owes = false;
    for (const QJsonValue& value : m_cashTemplate) {
        QJsonObject row = value.toObject();
        // A currency the account does not hold reads as 0 and is still listed, as "0.00".
        const double amount = held.value(row.value("currency").toString());
        owes = owes || amount < 0;
        row.insert("value", Amount(amount));
        cash.append(row);
    }
    return Reply(0, "ok", {{"cash", cash}, {"sections", m_sections}, {"base_ccy", "USD"}, {"arrears", owes ? "1" : "0"}});
}

QByteArray DemoCurrencyDesk::Rate(const QMap<QString, QString>& form) const
{
    const double rate = RateOf(form.value("from_ccy"), form.value("to_ccy"));
    if (rate <= 0)
        return Reply(1, QStringLiteral("暂不支持该货币对"));
    return Reply(0, "ok", {{"rate", QString::number(rate, 'f', 4)}});
}

QByteArray DemoCurrencyDesk::Swap(const QMap<QString, QString>& form)
{
    const QString from = form.value("from_ccy");
    const QString to = form.value("to_ccy");
    bool ok = false;
    // Both sides in cents, the same figures for the balances and the record.
    const double qty = DemoRates::Cents(form.value("qty").toDouble(&ok));
    const double rate = RateOf(from, to);
    if (rate <= 0)
        return Reply(1, QStringLiteral("暂不支持该货币对"));
    if (!ok || !std::isfinite(qty) || qty <= 0)
        return Reply(1, QStringLiteral("兑换金额无效"));

    // The rate is units of to per unit of from, so the price is a division: receiving 780.00 at a
    // rate of 7.8 costs 100.00.
    const double pay = DemoRates::Cents(qty / rate);
    double most = 0;
    // The money moves first, and a refusal leaves no record behind. On refusal, most supplies the
    // largest payable amount for the message.
    if (!m_accounts.Exchange(form.value("token"), from, pay, to, qty, &most))
        return Reply(1, QStringLiteral("%1可用现金不足，超出部分超过账户可融资额度（最多可支付%2%1）")
                            .arg(NameOf(from), QLocale(QLocale::English).toString(most, 'f', 2)));
    // Locked only after the order book is done, so its work does not run under this mutex. Number
    // and list entry are made under one lock, which keeps the numbers in list order.
    QMutexLocker lock(&m_mutex);
    const QString stamp = m_clock().toString(QLatin1String(kTimeFormat));
    const QString number = QStringLiteral("FX%1").arg(m_nextNumber++, 6, 10, QLatin1Char('0'));
    OrdersOf(form.value("token")).prepend(QJsonObject{{"order_no", number}, {"from_ccy", from}, {"from_ccy_name", NameOf(from)},
                                    {"to_ccy", to}, {"to_ccy_name", NameOf(to)}, {"from_amount", Amount(pay)},
                                    {"to_amount", Amount(qty)}, {"created_time", stamp}, {"updated_time", stamp},
                                    {"rate", QString::number(rate, 'f', 4)}, {"direction", "1"}});
    return Reply(0, QStringLiteral("兑换成功"), {{"order_no", number}});
}

QByteArray DemoCurrencyDesk::Orders(const QMap<QString, QString>& form)
{
    const QDate from = QDate::fromString(form.value("from_date"), Qt::ISODate);
    const QDate to = QDate::fromString(form.value("to_date"), Qt::ISODate);
    if (!from.isValid() || !to.isValid())
        return Reply(1, QStringLiteral("日期格式应为 yyyy-MM-dd"));
    QMutexLocker lock(&m_mutex);
    QJsonArray list;
    for (const QJsonValue& value : OrdersOf(form.value("token"))) {
        const QDate day = QDate::fromString(value.toObject().value("updated_time").toString().left(10), Qt::ISODate);
        // Both end days count; a from_date after to_date matches nothing.
        if (day >= from && day <= to)
            list.append(value);
    }
    // The desk's currencies, each of which can be bought and sold.
    QJsonArray currencies;
    for (const QJsonValue& value : m_cashTemplate)
        currencies.append(QJsonObject{{"ccy", value.toObject().value("currency")}, {"name", value.toObject().value("name")}});
    return Reply(0, "ok", {{"list", list}, {"in", currencies}, {"out", currencies}});
}

} // namespace KestDemo
