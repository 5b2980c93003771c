#include "DemoMarketLists.h"

#include "DemoFuturesMonths.h"
#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <cmath>
#include <iterator>
#include <random>

namespace KestDemo {

namespace {

enum class CodeStyle { Letters, HongKong, Mainland, Futures };

// One list of the quote server and how its made-up instruments look.
struct ListShape
{
    const char* exchange;
    const char* industry;
    int size;
    CodeStyle style;
    int firstNumber; // numeric codes start here
    double lowPrice;
    double highPrice;
    int decimals;
    int lot;
    int timezone;
    QList<int> sessions;
};

const QList<int> kUsSessions = {930, 1600};
const QList<int> kHkSessions = {930, 1200, 1300, 1600};
const QList<int> kCnSessions = {930, 1130, 1300, 1500};
const QList<int> kFuturesSessions = {915, 1200, 1300, 1630};

// The US exchanges share one ticker space: a made-up ticker is listed on one of them only.
const ListShape kShapes[] = {
    {"NASDAQ", "", 20000, CodeStyle::Letters, 0, 1, 600, 2, 1, -5, kUsSessions},
    {"NYSE", "", 300, CodeStyle::Letters, 0, 5, 400, 2, 1, -5, kUsSessions},
    {"AMEX", "", 150, CodeStyle::Letters, 0, 1, 80, 2, 1, -5, kUsSessions},
    {"HKSE", "MBD", 400, CodeStyle::HongKong, 1, 0.5, 500, 3, 500, 8, kHkSessions},
    {"HKSE", "GEM", 120, CodeStyle::HongKong, 8001, 0.1, 20, 3, 2000, 8, kHkSessions},
    {"SZ", "GT", 200, CodeStyle::Mainland, 1, 3, 120, 2, 100, 8, kCnSessions},
    {"SH", "GT", 200, CodeStyle::Mainland, 600000, 3, 120, 2, 100, 8, kCnSessions},
    {"HKEX", "HKEX_ST", 12, CodeStyle::Futures, 0, 15000, 20000, 0, 1, 8, kFuturesSessions},
    {"HKEX", "HKEX_FIX", 12, CodeStyle::Futures, 12, 3000, 8000, 0, 1, 8, kFuturesSessions},
    {"HKEX", "HKEX_FX", 8, CodeStyle::Futures, 24, 6, 8, 4, 1, 8, kFuturesSessions},
    {"HKEX", "HKEX_LME", 8, CodeStyle::Futures, 32, 2000, 9000, 0, 1, 8, kFuturesSessions},
    {"HKEX", "HKEX_HCHF", 8, CodeStyle::Futures, 40, 3000, 6000, 0, 1, 8, kFuturesSessions},
};

// The selection types of the "selectlists" call and the industries of their sorted lists.
const std::pair<int, const char*> kSelections[] = {{1, "KestSELECTCHINA"}, {2, "KestSELECTUS"}, {3, "KestSELECTHK"}};

const char* const kNameHeads[] = {"华", "美", "中", "新", "恒", "东", "宏", "泰", "金", "科", "瑞", "嘉", "盛", "远", "海", "安"};
const char* const kNameMiddles[] = {"信", "达", "通", "发", "创", "兴", "源", "丰", "联", "康"};
const char* const kNameTails[] = {"科技", "控股", "能源", "医药", "银行", "地产", "汽车", "电子", "传媒", "材料"};
// Contract months of the made-up futures lists.
struct Month
{
    const char* code;
    const char* name;
};
const Month kMonths[] = {{"2612", "12月"}, {"2701", "1月"}, {"2702", "2月"},
                         {"2703", "3月"},  {"2706", "6月"}, {"2709", "9月"}};
// The index futures list (恒指合约) holds the first two roots' months.
const char* const kFuturesRoots[] = {"HSI", "MHI", "HHI", "HTI", "CUS", "LAL", "LCU", "GDU"};
const char* const kFuturesNames[] = {"恒指", "小型恒指", "国企指数", "科技指数", "美元兑人民币", "伦敦铝", "伦敦铜", "黄金"};

// The first day of the first listed month: the day the made-up months are priced on.
QDate FirstMonth()
{
    const QString code = QString::fromLatin1(kMonths[0].code);
    return QDate(2000 + code.left(2).toInt(), code.mid(2).toInt(), 1);
}

QString MadeName(int n)
{
    const int heads = int(std::size(kNameHeads));
    const int middles = int(std::size(kNameMiddles));
    const int tails = int(std::size(kNameTails));
    return QString::fromUtf8(kNameHeads[n % heads]) + QString::fromUtf8(kNameMiddles[(n / heads) % middles])
        + QString::fromUtf8(kNameTails[(n / (heads * middles)) % tails]);
}

// The n-th code of a style: "AAAA", "AAAB" … for letters.
QString MadeCode(const ListShape& shape, int n)
{
    switch (shape.style) {
    case CodeStyle::Letters: {
        QString code(4, QLatin1Char('A'));
        for (int i = 3, rest = n; i >= 0; --i, rest /= 26)
            code[i] = QLatin1Char(char('A' + rest % 26));
        return code;
    }
    case CodeStyle::HongKong: return QStringLiteral("%1").arg(shape.firstNumber + n, 4, 10, QLatin1Char('0'));
    case CodeStyle::Mainland: return QStringLiteral("%1").arg(shape.firstNumber + n, 6, 10, QLatin1Char('0'));
    case CodeStyle::Futures: {
        // Contract firstNumber + n: a root and a month, distinct for every number below 48.
        const int contract = shape.firstNumber + n;
        const int root = (contract / int(std::size(kMonths))) % int(std::size(kFuturesRoots));
        return QLatin1String(kFuturesRoots[root]) + QLatin1String(kMonths[contract % int(std::size(kMonths))].code);
    }
    }
    return {};
}

// Whether an instrument of the data files belongs on a list of its exchange: Hong Kong's
// GEM (创业板) lists the codes 8000 to 8999, the main board the others.
bool Belongs(const ListShape& shape, const Instrument& instrument)
{
    if (shape.style != CodeStyle::HongKong)
        return true;
    const int number = instrument.code.toInt();
    const bool gem = number >= 8000 && number <= 8999;
    return gem == (QLatin1String(shape.industry) == QLatin1String("GEM"));
}

// The space a made-up code must be free in: one for the US exchanges, else the exchange.
QString CodeSpace(const QString& exchange, CodeStyle style)
{
    return style == CodeStyle::Letters ? QStringLiteral("US") : exchange;
}

QString FuturesName(const ListShape& shape, int n)
{
    const int contract = shape.firstNumber + n;
    const int root = (contract / int(std::size(kMonths))) % int(std::size(kFuturesNames));
    return QString::fromUtf8(kFuturesNames[root]) + QString::fromUtf8(kMonths[contract % int(std::size(kMonths))].name);
}

} // namespace

DemoMarketLists DemoMarketLists::Plain(const QList<Instrument>& instruments)
{
    DemoMarketLists lists;
    lists.instruments = instruments;
    lists.known = int(instruments.size());
    return lists;
}

DemoMarketLists DemoMarketLists::Make(const DemoData& data, quint32 seed)
{
    DemoMarketLists made = Plain(data.instruments);
    made.dividends = data.dividends;
    std::mt19937 random(seed);
    const auto spaceOf = [](const QString& exchange) {
        for (const ListShape& shape : kShapes)
            if (exchange == QLatin1String(shape.exchange))
                return CodeSpace(exchange, shape.style);
        return exchange;
    };
    QSet<QString> taken;
    for (const Instrument& instrument : data.instruments)
        taken << spaceOf(instrument.exchange) + QLatin1Char('|') + instrument.code;

    // The indices the futures roots are on, and the level each root's months stand at.
    QHash<QString, int> indices;
    for (int i = 0; i < data.instruments.size(); ++i)
        indices.insert(data.instruments[i].exchange + QLatin1Char('|') + data.instruments[i].code, i);
    QMap<QString, QPair<double, double>> rootLevels;
    int names = 0;
    // Where each code space's numbering goes on: the next US exchange's tickers follow the last one's.
    QMap<QString, int> next;
    for (const ListShape& shape : kShapes) {
        const QString exchange = QString::fromLatin1(shape.exchange);
        const QString space = CodeSpace(exchange, shape.style);
        QStringList& codes = made.lists[ListKey(exchange, QString::fromLatin1(shape.industry))];
        // The data files' instruments of a stock exchange lead its lists; its indices are
        // no stocks, so they are listed and ranked nowhere.
        if (shape.style != CodeStyle::Futures) {
            for (const Instrument& instrument : data.instruments)
                if (instrument.exchange == exchange && !instrument.index && Belongs(shape, instrument)
                    && codes.size() < shape.size)
                    codes << instrument.code;
        } else {
            // A futures list holds the data files' contracts among those it lists.
            for (int n = 0; n < shape.size; ++n)
                for (const Instrument& instrument : data.instruments)
                    if (instrument.exchange == exchange && instrument.code == MadeCode(shape, n))
                        codes << instrument.code;
        }
        std::uniform_real_distribution<double> price(shape.lowPrice, shape.highPrice);
        // Opening gaps and a minute's moves as the data files' stocks have them.
        std::uniform_real_distribution<double> move(-0.02, 0.02);
        // Codes already taken are skipped; a list that runs out of codes stays shorter.
        const int first = shape.style == CodeStyle::Letters ? next.value(space) : 0;
        int n = first;
        for (; codes.size() < shape.size && n < first + 4 * shape.size + 1000; ++n) {
            const QString code = MadeCode(shape, n);
            if (taken.contains(space + QLatin1Char('|') + code))
                continue;
            taken << space + QLatin1Char('|') + code;
            Instrument instrument;
            instrument.exchange = exchange;
            instrument.exchangeName = exchange;
            instrument.code = code;
            instrument.name = shape.style == CodeStyle::Futures ? FuturesName(shape, n) : MadeName(names++);
            instrument.decimals = shape.decimals;
            instrument.lot = shape.lot;
            instrument.timezone = shape.timezone;
            instrument.sessions = shape.sessions;
            instrument.step = 0.0012;
            // On the exchange's grid, as the data files' stocks are.
            const DemoPriceGrid grid(instrument);
            if (shape.style == CodeStyle::Futures) {
                // The months of a root stand at one level, each carried to its own expiry.
                const QString root = DemoFuturesMonths::RootOf(instrument);
                if (!rootLevels.contains(root)) {
                    const int index = indices.value(DemoFuturesMonths::IndexKeyOf(instrument), -1);
                    rootLevels.insert(root, index >= 0 ? qMakePair(data.instruments[index].preClose,
                                                                   data.instruments[index].open / data.instruments[index].preClose - 1)
                                                       : qMakePair(price(random), move(random)));
                }
                const auto [level, gap] = rootLevels.value(root);
                const double carry = DemoFuturesMonths::Basis(instrument, DemoMarketClock::Midnight(instrument, FirstMonth()));
                instrument.preClose = grid.Nearest(level * (1 + carry));
                instrument.open = grid.Nearest(instrument.preClose * (1 + gap));
            } else {
                instrument.preClose = grid.Nearest(price(random));
                instrument.open = grid.Nearest(instrument.preClose * (1 + move(random)));
            }
            made.instruments << instrument;
            codes << code;
        }
        next[space] = n;
    }

    for (const auto& [type, industry] : kSelections) {
        const QJsonObject selection = data.routes.value(QStringLiteral("GET /quote_old/selectlists?type=%1").arg(type));
        const QJsonArray rows = selection.value(QStringLiteral("data")).toObject().value(QStringLiteral("list")).toArray();
        QList<QPair<QString, QString>>& featured = made.featured[QLatin1String(industry)];
        for (const QJsonValue& row : rows) {
            const QJsonObject entry = row.toObject();
            featured << qMakePair(entry.value(QStringLiteral("exchange")).toString(),
                                  entry.value(QStringLiteral("symbol")).toString());
        }
    }
    const QJsonObject sectors = data.quoteRefs.value(QStringLiteral("constituents")).toObject();
    for (auto it = sectors.begin(); it != sectors.end(); ++it)
        for (const QJsonValue& row : it.value().toArray())
            made.constituents[it.key()] << qMakePair(row.toObject().value(QStringLiteral("exchange")).toString(),
                                                     row.toObject().value(QStringLiteral("symbol")).toString());
    return made;
}

} // namespace KestDemo
