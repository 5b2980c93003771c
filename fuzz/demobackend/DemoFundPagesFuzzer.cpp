// The fund pages' form as any page (or anyone on this machine) may post it: whatever the
// currency and amount texts hold, the reply is a JSON status; an accepted application names
// a positive amount in whole cents no larger than the largest, a withdrawal takes exactly
// those cents out of the cash and a refused one moves nothing.
#include "DemoFundRecords.h"
#include "DemoOrderBook.h"
#include "DemoRates.h"
#include "pages/DemoFundPages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh account per input, starting with the demo's default cash.
    KestDemo::DemoOrderBook accounts({}, [](const QString&, const QString&) { return 0.0; },
                                     [](const QString&, const QString&) { return KestDemo::DemoOrderBook::Touch(); });
    KestDemo::DemoFundRecords records(QJsonObject{});
    KestDemo::DemoFundPages pages(accounts, records);

    // First byte: deposit or withdrawal; then the currency and the amount, split at the first NUL.
    const bool deposit = size > 0 && (data[0] & 1);
    const QByteArray rest = size > 0 ? QByteArray(reinterpret_cast<const char*>(data) + 1, int(size - 1)) : QByteArray();
    const int split = rest.indexOf('\0');
    const QString ccy = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    const QString amount = split < 0 ? QString() : QString::fromUtf8(rest.mid(split + 1));
    const QString token = QStringLiteral("fuzz");

    const QString currency = ccy == QLatin1String("CNY") ? QStringLiteral("CNH") : ccy;
    const double before = accounts.Cash(token).value(currency);
    const QJsonObject reply =
        QJsonDocument::fromJson(pages.Apply(token, {{"ccy", ccy}, {"amount", amount}}, deposit)).object();
    if (!reply.value("status").isDouble() || reply.value("info").toString().isEmpty())
        std::abort();
    const double after = accounts.Cash(token).value(currency);
    if (reply.value("status").toInt() != 0) {
        if (after != before)
            std::abort();
        return 0;
    }
    const QJsonArray filed =
        QJsonDocument::fromJson(records.Records({{"token", token}, {"from_trade_date", "1900-01-01"},
                                                 {"to_trade_date", "2999-12-31"}, {"type", deposit ? "1" : "2"}}))
            .object()["data"].toObject()["list"].toArray();
    bool moneyOk = false;
    const double money = filed.first().toObject().value("money").toString().toDouble(&moneyOk);
    if (!moneyOk || !(money > 0) || money > KestDemo::DemoFundPages::kLargestAmount
        || std::fabs(money * 100 - std::round(money * 100)) > 1e-6)
        std::abort();
    const double moved = deposit ? 0 : money;
    if (std::fabs((before - after) - moved) > 1e-6)
        std::abort();
    return 0;
}
