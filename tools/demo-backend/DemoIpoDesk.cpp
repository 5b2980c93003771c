/*
 * Answers new-share requests from JSON records held in memory. The constructor moves the data's
 * dates once, then keeps the offers and a template book unchanged. BookOf gives a login token its
 * own copy of that template on first use, and Orders, Cancel and Add work on the copy while
 * holding m_mutex. Add and Cancel also freeze and release cash in the order book, under a key from
 * KeyOf. Results and refusals alike leave through Reply.
 */
#include "DemoIpoDesk.h"

#include "DemoOrderBook.h"

#include <QJsonDocument>
#include <QMutexLocker>

namespace KestDemo {

namespace {

constexpr int kLargestPageSize = 100;
constexpr const char* kTimeFormat = "yyyy-MM-dd hh:mm:ss";
constexpr const char* kDateFormat = "yyyy-MM-dd";

// Days from the Monday of the week of `from` to the Monday of the week of `to`.
int WholeWeeksBetween(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days. From a
    // Wednesday to the Friday of the next week the result is 7, not 9; it is negative when `to`
    // lies in an earlier week.
    const QDate fromMonday = from.addDays(1 - from.dayOfWeek());
    const QDate toMonday = to.addDays(1 - to.dayOfWeek());
    return int(fromMonday.daysTo(toMonday));
}

QByteArray Reply(double status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Members are initialised in the order the class declares them, and the steps depend on it:
// m_shift calls m_clock, and m_offers and m_template need m_shift.
DemoIpoDesk::DemoIpoDesk(const QJsonObject& data, const QJsonArray& offers, Clock clock, DemoOrderBook* accounts)
    : m_clock(std::move(clock))
    , m_accounts(accounts)
    , m_shift(WholeWeeksBetween(QDate::fromString(data.value("datedFor").toString(), QLatin1String(kDateFormat)),
                                m_clock().date()))
    , m_offers(Shifted(offers, m_shift))
    , m_template{Shifted(data.value("applications").toArray(), m_shift),
                 Shifted(data.value("revoked").toArray(), m_shift)}
{
}

QJsonArray DemoIpoDesk::Shifted(const QJsonArray& records, int days)
{
    QJsonArray shifted;
    for (const QJsonValue& value : records) {
        QJsonObject record = value.toObject();
        for (auto it = record.begin(); it != record.end(); ++it) {
            // Values that are not strings come out as empty text, which parses as neither form, so
            // they stay untouched, as do dates inside nested arrays or objects. A format must
            // match the whole text, so a value cannot count as both a time and a date.
            const QString text = it.value().toString();
            const QDateTime time = QDateTime::fromString(text, QLatin1String(kTimeFormat));
            const QDate date = QDate::fromString(text, QLatin1String(kDateFormat));
            if (time.isValid())
                it.value() = time.addDays(days).toString(QLatin1String(kTimeFormat));
            else if (date.isValid())
                it.value() = date.addDays(days).toString(QLatin1String(kDateFormat));
        }
        shifted.append(record);
    }
    return shifted;
}

// Comparing text works because the format is zero-padded and runs from year to second. An offer
// closes at the very second of its close_time, and one without a close_time counts as closed.
bool DemoIpoDesk::Closed(const QJsonObject& offer, const QDateTime& now)
{
    // Both on the brokerage's wall clock.
    return now.toString(QLatin1String(kTimeFormat)) >= offer.value("close_time").toString();
}

QByteArray DemoIpoDesk::Offers(const QMap<QString, QString>&) const
{
    const QDateTime now = m_clock();
    QJsonArray list;
    for (const QJsonValue& value : m_offers) {
        QJsonObject offer = value.toObject();
        if (Closed(offer, now))
            continue;
        const QDate close = QDate::fromString(offer.value("close_time").toString().left(10), QLatin1String(kDateFormat));
        offer.insert("remaining_days", QString::number(now.date().daysTo(close)));
        list.append(offer);
    }
    return Reply(0, "ok", {{"list", list}});
}

QString DemoIpoDesk::KeyOf(const QString& exchange, const QString& symbol)
{
    return exchange + QLatin1Char('|') + symbol;
}

QMap<QString, double> DemoIpoDesk::FrozenAtStart(const QJsonObject& data)
{
    QMap<QString, double> frozen;
    for (const QJsonValue& value : data.value("applications").toArray()) {
        const QJsonObject application = value.toObject();
        if (application.value("status").toString() != "0")
            continue;
        // Only the cash part counts: 10000.00 applied for with 6000.00 financed freezes 4000.
        // Pending applications under the same key add up, and a fully financed one makes no entry.
        const double cash = application.value("apply_amt").toString().toDouble()
                            - application.value("loan_amt").toString().toDouble();
        if (cash > 0)
            frozen[KeyOf(application.value("exchange_code").toString(), application.value("symbol").toString())] += cash;
    }
    return frozen;
}

// The caller must hold m_mutex for as long as it uses the reference, which points into m_books.
DemoIpoDesk::Book& DemoIpoDesk::BookOf(const QString& token)
{
    auto found = m_books.find(token);
    if (found == m_books.end())
        found = m_books.insert(token, m_template);
    return *found;
}

QByteArray DemoIpoDesk::Orders(const QMap<QString, QString>& form)
{
    const QString type = form.value("type");
    if (type != "1" && type != "2")
        return Reply(1, QStringLiteral("type 应为 1 或 2"));
    bool pageOk = false;
    bool sizeOk = false;
    const int page = form.value("page", "1").toInt(&pageOk);
    const int size = form.value("page_size", "20").toInt(&sizeOk);
    // A parameter left out takes its default, but one sent empty or as text fails toInt and is
    // refused here. A size of zero must not get through, because page_sum divides by it.
    if (!pageOk || !sizeOk || page < 1 || size < 1 || size > kLargestPageSize)
        return Reply(1, QStringLiteral("page 与 page_size 应为正整数，page_size 至多 %1").arg(kLargestPageSize));
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value("token"));
    const QJsonArray& all = type == "1" ? book.applications : book.revoked;
    QJsonArray list;
    // Page 3 of size 20 starts at index 40. The product is taken in 64 bits, so a huge page number
    // cannot overflow; it starts past the end and yields an empty list.
    for (qint64 i = qint64(page - 1) * size; i < all.size() && list.size() < size; ++i)
        list.append(all.at(int(i)));
    const int total = all.size();
    // page_sum rounds up: 41 records at 20 a page give (41 + 19) / 20 = 3, and no records give 0.
    const QJsonObject pageInfo{{"total", total},
                               {"page_sum", (total + size - 1) / size},
                               {"page", page},
                               {"page_size", size}};
    return Reply(0, "ok", {{"list", list}, {"page_info", pageInfo}});
}

QByteArray DemoIpoDesk::Cancel(const QMap<QString, QString>& form)
{
    if (form.value("tradeToken").isEmpty())
        return Reply(3, QStringLiteral("请先登录交易账户"));
    const QString exchange = form.value("exchange");
    const QString symbol = form.value("symbol");
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(form.value("token"));
    for (int i = 0; i < book.applications.size(); ++i) {
        // This is a copy, so it outlives the removal below and can go on to the revoked list.
        QJsonObject application = book.applications.at(i).toObject();
        if (application.value("exchange_code").toString() != exchange
            || application.value("symbol").toString() != symbol)
            continue;
        if (application.value("allow_web_cancel").toString() == "N")
            return Reply(2, QStringLiteral("该认购申请不支持网上撤销"));
        book.applications.removeAt(i);
        // m_mutex is held during this call and is not recursive, so the order book must not call
        // back into this desk.
        if (m_accounts)
            m_accounts->ReleaseApplication(form.value("token"), KeyOf(exchange, symbol));
        application.insert("cancel_time", m_clock().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        book.revoked.prepend(application);
        return Reply(0, QStringLiteral("撤销成功"));
    }
    return Reply(2, QStringLiteral("没有该认购申请"));
}

// Freezing the cash is the last test, and the application is recorded right after it succeeds, so
// a refused request leaves both the applications and the cash as they were.
QByteArray DemoIpoDesk::Add(const QMap<QString, QString>& form)
{
    if (form.value("tradeToken").isEmpty())
        return Reply(3, QStringLiteral("请先登录交易账户"));
    const QString exchange = form.value("exchange");
    const QString symbol = form.value("symbol");
    QJsonObject offer;
    for (const QJsonValue& candidate : m_offers) {
        if (candidate.toObject().value("exchange_code").toString() == exchange
            && candidate.toObject().value("product_code").toString() == symbol)
            offer = candidate.toObject();
    }
    const QDateTime now = m_clock();
    if (offer.isEmpty() || Closed(offer, now))
        return Reply(2, QStringLiteral("该新股不在认购期内"));
    bool qtyOk = false;
    bool ratioOk = false;
    const qint64 qty = form.value("qty").toLongLong(&qtyOk);
    const int ratio = form.value("loan_ratio", "0").toInt(&ratioOk);
    double amount = -1;
    for (const QJsonValue& level : offer.value("qty_list").toArray()) {
        // A failed parse gives 0, so without qtyOk a bad quantity could match a level that has no
        // readable qty.
        if (qtyOk && level.toObject().value("qty").toString().toLongLong() == qty)
            amount = level.toObject().value("amount").toString().toDouble();
    }
    if (amount < 0)
        return Reply(2, QStringLiteral("认购数量应为可选的档位之一"));
    if (!ratioOk || ratio < 0 || ratio > offer.value("max_margin_ratio").toString().toInt())
        return Reply(2, QStringLiteral("融资比例超出该新股的上限"));

    // With an amount of 50000 and a ratio of 60 the loan is 30000 and the cash to freeze 20000. At
    // a yearly rate of 3.65 percent over 10 days the interest is 30000 * 0.0365 * 10 / 365 = 30;
    // it is recorded but not frozen.
    const double loan = amount * ratio / 100;
    const double interest =
        loan * offer.value("interest_rate").toString().toDouble() / 100 * offer.value("interest_day").toString().toDouble() / 365;
    const QString listing = offer.value("app_true_listing_date").toString();
    const QDate listingDate = QDate::fromString(listing, Qt::ISODate);
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(form.value("token"));
    // Search and insertion share one lock, so two simultaneous requests of one account for the
    // same offer cannot both get through. An application in another status does not block a new
    // one.
    for (const QJsonValue& application : book.applications) {
        const QJsonObject held = application.toObject();
        if (held.value("exchange_code").toString() == exchange && held.value("symbol").toString() == symbol
            && held.value("status").toString() == "0")
            return Reply(2, QStringLiteral("该新股已有认购申请，请先撤销原申请"));
    }
    if (m_accounts && !m_accounts->FreezeForApplication(form.value("token"), KeyOf(exchange, symbol), amount - loan))
        return Reply(2, QStringLiteral("购买力不足，请先入金或卖出持仓"));
    const QString money = QStringLiteral("%1");
    // Prepending puts the newest application on the first page. Ids are counted across all tokens
    // and raised under the lock, the first being 8001.
    book.applications.prepend(QJsonObject{
        {"ipo_id", QString::number(++m_lastId)},
        {"name", offer.value("name")},
        {"symbol", symbol},
        {"exchange_code", exchange},
        {"apply_qty", QString::number(qty)},
        {"actual_qty", "0"},
        {"price", offer.value("allot_price")},
        {"apply_amt", money.arg(amount, 0, 'f', 2)},
        {"loan_amt", money.arg(loan, 0, 'f', 2)},
        {"interest", money.arg(interest, 0, 'f', 2)},
        {"listing_date", listing},
        {"allot_date", listingDate.isValid() ? listingDate.addDays(-1).toString(Qt::ISODate) : QString()},
        {"status", "0"},
        {"apply_date", offer.value("close_time").toString().left(10)},
        {"frozen_date", now.date().toString(Qt::ISODate)},
        {"process_status", "1"},
        {"true_listing_date", listing},
        {"allow_web_cancel", "Y"},
        {"created_time", now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
    });
    return Reply(0, QStringLiteral("认购申请已提交"));
}

} // namespace KestDemo
