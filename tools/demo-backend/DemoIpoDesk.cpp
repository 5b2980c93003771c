#include "DemoIpoDesk.h"

#include <QJsonDocument>
#include <QMutexLocker>

namespace KestDemo {

namespace {

constexpr int kLargestPageSize = 100;

QByteArray Reply(double status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

DemoIpoDesk::DemoIpoDesk(const QJsonObject& data, Clock clock)
    : m_clock(std::move(clock))
    , m_template{data.value("applications").toArray(), data.value("revoked").toArray()}
{
}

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
    if (!pageOk || !sizeOk || page < 1 || size < 1 || size > kLargestPageSize)
        return Reply(1, QStringLiteral("page 与 page_size 应为正整数，page_size 至多 %1").arg(kLargestPageSize));
    QMutexLocker lock(&m_mutex);
    const Book& book = BookOf(form.value("token"));
    const QJsonArray& all = type == "1" ? book.applications : book.revoked;
    QJsonArray list;
    for (qint64 i = qint64(page - 1) * size; i < all.size() && list.size() < size; ++i)
        list.append(all.at(int(i)));
    const int total = all.size();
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
        QJsonObject application = book.applications.at(i).toObject();
        if (application.value("exchange_code").toString() != exchange
            || application.value("symbol").toString() != symbol)
            continue;
        if (application.value("allow_web_cancel").toString() == "N")
            return Reply(2, QStringLiteral("该认购申请不支持网上撤销"));
        book.applications.removeAt(i);
        application.insert("cancel_time", m_clock().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        book.revoked.prepend(application);
        return Reply(0, QStringLiteral("撤销成功"));
    }
    return Reply(2, QStringLiteral("没有该认购申请"));
}

} // namespace KestDemo
