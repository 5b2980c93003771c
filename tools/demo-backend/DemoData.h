#pragma once

#include "DemoRates.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace KestDemo {

// One instrument of the demo quote socket, as instruments.json describes it.
struct Instrument
{
    QString exchange;
    QString exchangeName;
    QString code;
    QString name;
    int decimals = 2;
    int lot = 1;
    int timezone = 8;
    QList<int> sessions; // clock times hhmm, start and end alternating
    double preClose = 0;
    double open = 0;
    double step = 0.001; // a minute's typical move, as a fraction of the price
    QString worldIndex;  // the world-index line carrying it, or empty
    qint64 shortPool = 0; // shares an IB account may sell short; 0: not shortable
    QJsonObject detail;   // fields laid over its stock-detail reply
    QString pinyin;       // initials of the name, for the search
    bool index = false;   // an index, not a stock
    double shares = 0;    // shares in issue; 0: made up from its board's company sizes
    double dayVolume = 0; // shares (or contracts) a usual day trades; 0: made up (DemoVolumes)
};

// A route of http.json: "METHOD /section/key", or "METHOD /section/key?name=value" for the
// reply to requests whose form (or query) holds that value.
struct RouteKey
{
    QString method;
    QString path;
    QString queryName;  // empty: any request of the path
    QString queryValue;

    static std::optional<RouteKey> Parse(const QString& route);
    QString Route() const { return method + QLatin1Char(' ') + path; }
};

// One user that can log in, with the per-account entries of the login reply.
struct User
{
    QString region;
    QString mobile;
    QString password;
    QList<QJsonObject> accounts;
};

// What a demo trade account holds when the back end starts: its cash per currency and its
// positions ("demoTrade" of its entry in accounts.json).
struct AccountStart
{
    struct Position
    {
        QString symbol;    // the trade form: Hong Kong codes have five digits
        QString assetType; // "Stock", or on the ST account "CfdOnStock" or "ContractFutures"
        int shares = 0;    // negative: short
        double cost = 0;
    };
    QString broker;
    bool margin = true; // a margin account ("account_type" "M"), else a cash account
    QMap<QString, double> cash; // currency → amount
    QList<Position> positions;

    // 500,000 Hong Kong dollars, 2,000 00700, 100 AAPL and, on an IB account, a short of
    // 500 09988.
    static AccountStart Default(const QString& broker = QString());
};

// The demo's data files (accounts.json, instruments.json, http.json, pages/). They are the
// project's own, but a broken edit must stop the back end with a clear reason rather
// than serve half a demo.
struct DemoData
{
    QByteArray passwordPrefix;
    QList<User> users;
    // Login token → what its trade account starts with.
    QMap<QString, AccountStart> accountStarts;
    QList<Instrument> instruments;
    // Route (RouteKey's text) → reply body.
    QMap<QString, QJsonObject> routes;
    // The web pages of pages/: file "<key>.html" → its HTML, key being the page's name
    // in the client's urlcfg.json. A data folder without pages/ serves none.
    QMap<QString, QByteArray> pages;
    // currency.json: the IB account's currency desk (see DemoCurrencyDesk); empty when the
    // data folder has none.
    QJsonObject currency;
    // The rates of currency.json, or round ones.
    DemoRates rates;
    // funds.json: the fund history of every account (see DemoFundRecords); empty when the
    // data folder has none.
    QJsonObject funds;
    // dividends.json: the corporate actions of the instruments (see DemoKLines); empty
    // when the data folder has none.
    QJsonObject dividends;
    // ipo.json: the new-share applications of every account (see DemoIpoDesk); empty when
    // the data folder has none.
    QJsonObject ipo;
    // quoterefs.json: constituents, related futures, contract terms and stock notices (see
    // DemoQuoteRefs); empty when the data folder has none.
    QJsonObject quoteRefs;

    // Login token → the uid of its user: the accounts of one user share its uid.
    QMap<QString, QString> UserOfTokens() const;

    // Reads the files of the folder; on failure *error names the file and the fault.
    static std::optional<DemoData> Load(const QString& folder, QString* error);
};

} // namespace KestDemo
