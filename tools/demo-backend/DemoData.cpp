/*
 * Reads the demo's data folder into one DemoData and checks it on the way, stopping at the first
 * fault with a text that names the file. Load drives the work: accounts, instruments and HTTP
 * routes must be there, while currency, funds, dividends, new shares, quote references and pages
 * may be absent but must be well formed when present. ReadInstrument and ReadStart turn single
 * JSON entries into structs and hand a fault text back to Load, which puts the path before it.
 * Nothing half-read leaves Load, because the result is returned only at its end.
 */
#include "DemoData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace KestDemo {

namespace {

// Returns the top-level object of a JSON file, or nothing with *error set. The error pointer is
// written without a test, so it must not be null.
std::optional<QJsonObject> ReadObject(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    // A file that parses but has a list at its top is refused as well, because callers look up
    // named keys.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("%1: not a JSON object (%2 at byte %3)")
                     .arg(path, parse.errorString())
                     .arg(parse.offset);
        return std::nullopt;
    }
    return document.object();
}

// Refuses 0, negatives, NaN and infinity. A missing price is read as -1 and so fails here too.
bool Positive(double value)
{
    return std::isfinite(value) && value > 0;
}

// Reads the fields first and judges them afterwards. Required numbers default to a value that the
// checks refuse, such as -1, while optional ones default to a usable value.
std::optional<Instrument> ReadInstrument(const QJsonObject& object, QString* fault)
{
    Instrument row;
    row.exchange = object.value("exchange").toString();
    // Falls back to the exchange code, so exchange has to be read before this.
    row.exchangeName = object.value("exchangeName").toString(row.exchange);
    row.code = object.value("code").toString();
    row.name = object.value("name").toString();
    // toInt gives its default for anything but a whole number: a missing entry, "2" as text and
    // 2.5 all become -1 and are refused below.
    row.decimals = object.value("decimals").toInt(-1);
    row.lot = object.value("lot").toInt(1);
    row.timezone = object.value("timezone").toInt(8);
    row.preClose = object.value("preClose").toDouble(-1);
    row.open = object.value("open").toDouble(-1);
    row.step = object.value("step").toDouble(0.001);
    row.worldIndex = object.value("worldIndex").toString();
    row.shortPool = qint64(object.value("shortPool").toDouble(0));
    row.detail = object.value("detail").toObject();
    row.pinyin = object.value("pinyin").toString();
    row.index = object.value("index").toBool(false);
    row.shares = object.value("shares").toDouble(0);
    row.dayVolume = object.value("dayVolume").toDouble(0);
    // An entry that is not a whole number becomes -1, which the sessions check looks for. 930,
    // 1200, 1300, 1600 makes two sessions; a list of three times is refused as an unfinished pair.
    for (const QJsonValue& time : object.value("sessions").toArray())
        row.sessions << time.toInt(-1);

    // The first failing check names the fault, and the code is tested first because the later
    // messages quote it. Ranges are written as !(x >= a && x <= b) so that NaN fails too. shares
    // and dayVolume also have their type checked: a text would read as 0, which is a valid value
    // meaning "made up". detail is checked for the same reason, as a wrong type would read as an
    // empty object.
    if (row.exchange.isEmpty() || row.code.isEmpty() || row.name.isEmpty())
        *fault = QStringLiteral("an instrument needs exchange, code and name");
    else if (row.decimals < 0 || row.decimals > 6)
        *fault = QStringLiteral("%1: decimals must be 0 to 6").arg(row.code);
    else if (!Positive(row.preClose) || !Positive(row.open))
        *fault = QStringLiteral("%1: preClose and open must be positive prices").arg(row.code);
    else if (!(row.step >= 0 && row.step < 0.05))
        *fault = QStringLiteral("%1: step must lie in [0, 0.05)").arg(row.code);
    else if (row.shortPool < 0 || row.shortPool > 1000000000)
        *fault = QStringLiteral("%1: shortPool must be 0 to 1000000000 shares").arg(row.code);
    else if (!(row.shares >= 0 && row.shares <= 1e13) || !(row.dayVolume >= 0 && row.dayVolume <= 1e12)
             || (object.contains(QLatin1String("shares")) && !object.value("shares").isDouble())
             || (object.contains(QLatin1String("dayVolume")) && !object.value("dayVolume").isDouble()))
        *fault = QStringLiteral("%1: shares must be 0 to 1e13 and dayVolume 0 to 1e12").arg(row.code);
    else if (row.lot < 1)
        *fault = QStringLiteral("%1: lot must be at least 1").arg(row.code);
    else if (object.contains(QLatin1String("detail")) && !object.value("detail").isObject())
        *fault = QStringLiteral("%1: detail must be an object of stock-detail fields").arg(row.code);
    else if (row.sessions.isEmpty() || row.sessions.size() % 2 != 0 || row.sessions.contains(-1))
        *fault = QStringLiteral("%1: sessions must be pairs of hhmm times").arg(row.code);
    // Success is judged by the fault text alone, so the caller must pass an empty string for each
    // instrument.
    return fault->isEmpty() ? std::optional<Instrument>(row) : std::nullopt;
}

// The start of an account from its "demoTrade" entry (the default one when it names
// neither cash nor positions) and its kind: a cash account ("account_type" "C") or a margin one.
std::optional<AccountStart> ReadStart(const QJsonObject& account, QString* fault)
{
    const QString broker = account.value("broker").toString();
    const QJsonObject trade = account.value("demoTrade").toObject();
    // Naming either key replaces the whole default: an entry with cash only starts without
    // positions, and one with positions only starts without cash.
    const bool own = trade.contains(QLatin1String("cash")) || trade.contains(QLatin1String("positions"));
    AccountStart start = own ? AccountStart() : AccountStart::Default(broker);
    // A start of the account's own begins with an empty broker, so it is set here for both cases.
    start.broker = broker;
    // Anything but "C", a missing account_type included, makes a margin account.
    start.margin = account.value("account_type").toString() != QLatin1String("C");
    if (!own)
        return start;
    const QJsonObject cash = trade.value("cash").toObject();
    for (auto it = cash.begin(); it != cash.end(); ++it) {
        // A value that is not a number becomes -1 and is refused, while an amount of 0 is allowed.
        // The key is checked for its length of three only, not against a list of currencies.
        const double amount = it.value().toDouble(-1);
        if (it.key().size() != 3 || !(amount >= 0) || !std::isfinite(amount)) {
            *fault = QStringLiteral("%1: demoTrade cash must map currency codes to amounts of 0 or more")
                         .arg(account.value("token").toString());
            return std::nullopt;
        }
        start.cash.insert(it.key(), amount);
    }
    for (const QJsonValue& value : trade.value("positions").toArray()) {
        const QJsonObject row = value.toObject();
        // qty must be whole: 100.5 reads as 0 and is refused below. A negative qty passes, since
        // it stands for a short position. Without an assetType the position is a "Stock".
        AccountStart::Position position{row.value("symbol").toString(), row.value("assetType").toString("Stock"),
                                        row.value("qty").toInt(0), row.value("cost").toDouble(-1)};
        if (position.symbol.isEmpty() || position.shares == 0 || !Positive(position.cost)) {
            *fault = QStringLiteral("%1: a demoTrade position needs symbol, a whole qty other than 0 and a cost")
                         .arg(account.value("token").toString());
            return std::nullopt;
        }
        start.positions << position;
    }
    return start;
}

} // namespace

// Leaves margin at the struct's default; ReadStart sets it afterwards from the account's entry.
AccountStart AccountStart::Default(const QString& broker)
{
    AccountStart start;
    start.broker = broker;
    start.cash.insert(QStringLiteral("HKD"), 500000.0);
    start.positions = {{QStringLiteral("00700"), QStringLiteral("Stock"), 2000, 366.8},
                       {QStringLiteral("AAPL"), QStringLiteral("Stock"), 100, 181.2}};
    // Only the IB account sells short.
    if (broker == QLatin1String("KestInteractive"))
        start.positions.append({QStringLiteral("09988"), QStringLiteral("Stock"), -500, 86.1});
    return start;
}

// Splits and checks a route text. "GET /news/list?type=1" gives method GET, path /news/list,
// queryName type and queryValue 1; without the "?" part both query fields stay empty, which means
// any request of the path.
std::optional<RouteKey> RouteKey::Parse(const QString& route)
{
    // Exactly one space is allowed, so a doubled or trailing space makes a third part and the
    // route is refused.
    const QStringList parts = route.split(QLatin1Char(' '));
    if (parts.size() != 2 || (parts[0] != QLatin1String("GET") && parts[0] != QLatin1String("POST")))
        return std::nullopt;
    RouteKey key;
    key.method = parts[0];
    key.path = parts[1].section(QLatin1Char('?'), 0, 0);
    // The path needs two non-empty sections and a leading slash: "/news" and "news/list" both
    // fail.
    if (key.path.split(QLatin1Char('/'), Qt::SkipEmptyParts).size() != 2 || !key.path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (parts[1].contains(QLatin1Char('?'))) {
        const QString query = parts[1].section(QLatin1Char('?'), 1);
        key.queryName = query.section(QLatin1Char('='), 0, 0);
        // Takes all that follows the first "=", so a value may itself contain "=". An empty value,
        // as in "?type=", is accepted.
        key.queryValue = query.section(QLatin1Char('='), 1);
        // One name and value is all a route can hold, so a value with "&" is refused rather than
        // matched in part.
        if (key.queryName.isEmpty() || !query.contains(QLatin1Char('=')) || key.queryValue.contains(QLatin1Char('&')))
            return std::nullopt;
    }
    return key;
}

// Built anew on each call from the login entries. If a token appears twice, the later account's
// uid wins.
QMap<QString, QString> DemoData::UserOfTokens() const
{
    QMap<QString, QString> users;
    for (const User& user : this->users)
        for (const QJsonObject& account : user.accounts)
            users.insert(account.value("token").toString(), account.value("uid").toString());
    return users;
}

// Returns at the first fault, so *error describes one problem at a time. On success *error is left
// as it was.
std::optional<DemoData> DemoData::Load(const QString& folder, QString* error)
{
    const QDir dir(folder);
    DemoData data;

    const QString accountsPath = dir.filePath("accounts.json");
    const std::optional<QJsonObject> accounts = ReadObject(accountsPath, error);
    if (!accounts)
        return std::nullopt;
    data.passwordPrefix = accounts->value("passwordPrefix").toString().toUtf8();
    // A missing or mistyped users key reads as an empty list, which the check after the loop
    // catches.
    for (const QJsonValue& value : accounts->value("users").toArray()) {
        const QJsonObject object = value.toObject();
        User user{object.value("region").toString(), object.value("mobile").toString(),
                  object.value("password").toString(), {}};
        for (const QJsonValue& account : object.value("accounts").toArray()) {
            user.accounts << account.toObject();
            QString fault;
            const std::optional<AccountStart> start = ReadStart(account.toObject(), &fault);
            if (!start) {
                *error = accountsPath + QStringLiteral(": ") + fault;
                return std::nullopt;
            }
            // Keyed by token alone, across all users: a token used twice keeps the start of its
            // last entry.
            data.accountStarts.insert(account.toObject().value("token").toString(), *start);
        }
        if (user.mobile.isEmpty() || user.password.isEmpty() || user.accounts.isEmpty()) {
            *error = accountsPath + QStringLiteral(": a user needs mobile, password and at least one account");
            return std::nullopt;
        }
        data.users << user;
    }
    // Checked after the loop, so a fault in a single user is reported before these general ones.
    if (data.passwordPrefix.isEmpty() || data.users.isEmpty()) {
        *error = accountsPath + QStringLiteral(": passwordPrefix and at least one user are needed");
        return std::nullopt;
    }

    const QString instrumentsPath = dir.filePath("instruments.json");
    const std::optional<QJsonObject> instruments = ReadObject(instrumentsPath, error);
    if (!instruments)
        return std::nullopt;
    for (const QJsonValue& value : instruments->value("instruments").toArray()) {
        QString fault;
        const std::optional<Instrument> row = ReadInstrument(value.toObject(), &fault);
        if (!row) {
            *error = instrumentsPath + QStringLiteral(": ") + fault;
            return std::nullopt;
        }
        data.instruments << *row;
    }
    if (data.instruments.isEmpty()) {
        *error = instrumentsPath + QStringLiteral(": no instruments");
        return std::nullopt;
    }

    const QString httpPath = dir.filePath("http.json");
    const std::optional<QJsonObject> http = ReadObject(httpPath, error);
    if (!http)
        return std::nullopt;
    const QJsonObject routes = http->value("routes").toObject();
    for (auto it = routes.begin(); it != routes.end(); ++it) {
        // Parse serves only as a check here; the route is stored under its full text, query
        // included, so "GET /a/b" and "GET /a/b?x=1" are two entries.
        if (!RouteKey::Parse(it.key()) || !it.value().isObject()) {
            *error = httpPath
                + QStringLiteral(": route \"%1\" is not \"GET|POST /section/key\" (perhaps with \"?name=value\") "
                                 "with an object")
                      .arg(it.key());
            return std::nullopt;
        }
        data.routes.insert(it.key(), it.value().toObject());
    }

    const QString currencyPath = dir.filePath("currency.json");
    // Existence is tested first because ReadObject treats a missing file as an error. The other
    // optional files below follow the same pattern.
    if (QFileInfo::exists(currencyPath)) {
        const std::optional<QJsonObject> currency = ReadObject(currencyPath, error);
        if (!currency)
            return std::nullopt;
        // A missing key fails these type tests as well, while an empty list or object passes.
        if (!currency->value("cash").isArray() || !currency->value("sections").isArray()
            || !currency->value("rates").isObject()) {
            *error = currencyPath + QStringLiteral(": cash and sections (lists) and rates (an object) are needed");
            return std::nullopt;
        }
        data.currency = *currency;
        // Without currency.json, data.rates keeps what DemoRates starts with.
        data.rates = DemoRates(currency->value("rates").toObject());
    }

    const QString fundsPath = dir.filePath("funds.json");
    if (QFileInfo::exists(fundsPath)) {
        const std::optional<QJsonObject> funds = ReadObject(fundsPath, error);
        if (!funds)
            return std::nullopt;
        if (!funds->value("records").isArray()) {
            *error = fundsPath + QStringLiteral(": records (a list) are needed");
            return std::nullopt;
        }
        data.funds = *funds;
    }

    const QString dividendsPath = dir.filePath("dividends.json");
    if (QFileInfo::exists(dividendsPath)) {
        const std::optional<QJsonObject> dividends = ReadObject(dividendsPath, error);
        if (!dividends)
            return std::nullopt;
        if (!dividends->value("instruments").isArray()) {
            *error = dividendsPath + QStringLiteral(": instruments (a list) are needed");
            return std::nullopt;
        }
        data.dividends = *dividends;
    }
    const QString ipoPath = dir.filePath("ipo.json");
    if (QFileInfo::exists(ipoPath)) {
        const std::optional<QJsonObject> ipo = ReadObject(ipoPath, error);
        if (!ipo)
            return std::nullopt;
        if (!ipo->value("applications").isArray() || !ipo->value("revoked").isArray()) {
            *error = ipoPath + QStringLiteral(": applications and revoked (lists) are needed");
            return std::nullopt;
        }
        data.ipo = *ipo;
    }
    const QString refsPath = dir.filePath("quoterefs.json");
    if (QFileInfo::exists(refsPath)) {
        const std::optional<QJsonObject> refs = ReadObject(refsPath, error);
        if (!refs)
            return std::nullopt;
        if (!refs->value("constituents").isObject() || !refs->value("futures").isObject()
            || !refs->value("notices").isObject()) {
            *error = refsPath + QStringLiteral(": constituents, futures and notices (objects) are needed");
            return std::nullopt;
        }
        data.quoteRefs = *refs;
    }

    // A missing pages folder lists no files, so the loop does not run and no page is served.
    const QDir pages(dir.filePath(QStringLiteral("pages")));
    const QRegularExpression key(QStringLiteral("^[A-Za-z0-9_]+$"));
    for (const QFileInfo& info : pages.entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        // completeBaseName cuts only the last suffix: "help.old.html" gives "help.old", and its
        // dot is refused.
        if (!key.match(info.completeBaseName()).hasMatch()) {
            *error = info.filePath() + QStringLiteral(": a page is named after its urlcfg.json key (letters, digits, _)");
            return std::nullopt;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: %2").arg(info.filePath(), file.errorString());
            return std::nullopt;
        }
        // The HTML is read into memory here, so a later edit of the file does not change the
        // loaded page.
        data.pages.insert(info.completeBaseName(), file.readAll());
    }
    return data;
}

} // namespace KestDemo
