// The ST back end's stop-profit/stop-loss call: one take-profit limit order and one stop-loss
// order with its trigger, linked so that each cancels the other, into the caller's book.
#include "DemoOrderBook.h"

#include "DemoPriceGrid.h"

#include <QJsonDocument>

#include <cmath>

namespace KestDemo {

namespace {

QByteArray StopReply(int status, const QString& info, const QJsonObject& data = {})
{
    return QJsonDocument(QJsonObject{{"status", status}, {"info", info}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// A price of the form, above zero; 0 when it is none.
double FormPrice(const QMap<QString, QString>& form, const char* key)
{
    bool ok = false;
    const double price = form.value(QLatin1String(key)).toDouble(&ok);
    return ok && price > 0 && std::isfinite(price) ? price : 0.0;
}

} // namespace

// Works in two stages: the form is read and checked without the lock, then the legs are checked
// against the book, numbered, linked and queued under it. Every refusal returns before the first
// leg is queued, so a pair enters the book whole or not at all.
QByteArray DemoOrderBook::PlOrderAddST(const QMap<QString, QString>& form)
{
    const QString token = form.value(QStringLiteral("token"));
    // Both tokens must be present, but only token selects the book.
    if (token.isEmpty() || form.value(QStringLiteral("tradeToken")).isEmpty())
        return StopReply(1001, QStringLiteral("请重新登录"));
    // The exchange and symbol pair is tried first; the symbol alone, read as a trade code, is the
    // fallback.
    const Instrument* instrument = Find(form.value(QStringLiteral("exchange")), form.value(QStringLiteral("symbol")));
    if (!instrument)
        instrument = FindByTradeCode(form.value(QStringLiteral("symbol")));
    if (!instrument)
        return StopReply(2003, QStringLiteral("演示环境不支持该产品：%1").arg(form.value(QStringLiteral("symbol"))));
    const QString symbol = TradeCode(*instrument);
    bool quantityOk = false;
    // Text such as "1.5" or an empty field fails the conversion and is refused below along with
    // zero and negative quantities.
    const int quantity = form.value(QStringLiteral("qty")).toInt(&quantityOk);
    const QString side = form.value(QStringLiteral("bs_flag"));
    const QString kind = form.value(QStringLiteral("order_type"));
    const double profit = FormPrice(form, "profit_price");
    const double trigger = FormPrice(form, "loss_price");
    const double limit = FormPrice(form, "stop_limit_price");
    // OCO asks for both legs, Limit for the profit leg and StopLimit for the loss leg. Only the
    // prices of the requested legs must be valid, so a Limit order passes without loss_price.
    const bool withProfit = kind == QLatin1String("OCO") || kind == QLatin1String("Limit");
    const bool withLoss = kind == QLatin1String("OCO") || kind == QLatin1String("StopLimit");
    if (!quantityOk || quantity <= 0 || (side != "B" && side != "S") || (!withProfit && !withLoss)
        || (withProfit && profit <= 0) || (withLoss && (trigger <= 0 || limit <= 0)))
        return StopReply(2004, QStringLiteral("委托参数无效"));

    // The prices that go to the exchange lie on its grid; the trigger stays with the back end.
    for (const double price : {withProfit ? profit : 0.0, withLoss ? limit : 0.0})
        if (const QString off = price > 0 ? OffGrid(*instrument, price) : QString(); !off.isEmpty())
            return StopReply(2009, off);

    // Held until the return, so the book that the legs are checked against is the one they are
    // queued into.
    QMutexLocker lock(&m_mutex);
    Book& book = BookOf(token);
    const QString validity = ValidityText(form.value(QStringLiteral("duration_type")));
    // Fills in what both legs share; number, trigger and link are set later.
    const auto leg = [&](const QString& typeText, double price) {
        Order order;
        order.market = instrument->exchange;
        order.symbol = symbol;
        order.name = instrument->name;
        order.typeText = typeText;
        order.buy = side == QLatin1String("B");
        order.price = price;
        order.quantity = quantity;
        order.assetType = form.value(QStringLiteral("asset_type"));
        order.futureType = instrument->detail.value(QStringLiteral("future_type")).toString();
        order.validity = validity;
        order.instrument = instrument;
        order.channel = Channel::ST;
        return order;
    };
    // Both legs are built whatever the kind, and the unrequested one is left out of all the steps
    // below.
    Order profitLeg = leg(QStringLiteral("限价盘"), profit);
    Order lossLeg = leg(QStringLiteral("止损限价盘"), limit);
    // The loss leg carries two prices: the trigger here and the limit as its order price.
    lossLeg.lossPrice = trigger;
    // Each leg is checked as an order; a pair then holds what its dearer leg would take.
    for (const Order* order : {withLoss ? &lossLeg : nullptr, withProfit ? &profitLeg : nullptr})
        if (order)
            if (const Refused refused = Refusal(book, *instrument, *order, order->price); refused.status != 0)
                return StopReply(refused.status, refused.reason);
    // Reached once each requested leg has passed, so a refused request uses up no order numbers.
    QStringList numbers;
    for (Order* order : {withProfit ? &profitLeg : nullptr, withLoss ? &lossLeg : nullptr}) {
        if (!order)
            continue;
        order->number = NextNumber(QStringLiteral("S"));
        Begin(*order, Touch());
    }
    // Numbers are drawn for the profit leg first but reported loss leg first, so order_no of a
    // pair reads loss, then profit.
    if (withLoss)
        numbers << lossLeg.number;
    if (withProfit)
        numbers << profitLeg.number;
    // Linking needs both numbers and comes before queueing, so the legs enter the book already
    // knowing each other. A single leg gets no link.
    if (withProfit && withLoss) {
        profitLeg.related = lossLeg.number;
        lossLeg.related = profitLeg.number;
    }
    if (withLoss)
        Queue(book, lossLeg);
    if (withProfit)
        Queue(book, profitLeg);
    Publish();
    return StopReply(0, QStringLiteral("ok"), {{"order_no", numbers.join(QLatin1Char(','))}});
}

} // namespace KestDemo
