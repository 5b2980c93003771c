/*
 * Turns order and trade records into rows of display texts and sends each finished list out in one
 * signal, also when it is empty. Records whose market code has no group are left out. Lists of
 * today's orders travel with a parallel vector of order details, where the same index means the
 * same order; trade lists carry rows alone. Cells are known only by position, so adding or moving
 * one changes what receivers read. No list is kept between calls.
 */
#include "CBaseDataManage.h"

#include "LocaleNumber.h"
#include "MarketTables.h"

#include <QDate>
#include <QTime>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The market group of a reply's market code; empty when it has none.
QString MarketGroup(const std::string& market)
{
    return ExchangeToTradeMarket.value(Text(market));
}

QString GroupedQuantity(const std::string& quantity)
{
    return FormatLocaleNumber(Text(quantity), 0);
}

// Futures are counted in contracts.
QString ContractsSuffix(const std::string& assetType)
{
    return assetType == "ContractFutures" ? QStringLiteral("张") : QString();
}

// The number of the digits at pos, or -1 when one of them is not a digit.
int Digits(const std::string& text, std::size_t pos, std::size_t count)
{
    int value = 0;
    // The caller must make sure that pos + count lies within the text; TimeOfDay does so by
    // checking the length first.
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        // "2024" grows as 2, 20, 202, 2024. Callers ask for at most four digits, so the int cannot
        // overflow.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "hh:mm:ss" of a "yyyy-MM-dd hh:mm:ss" text; empty for any other form. Read by hand:
// the format parser of QDateTime would cost more than the rest of a row.
QString TimeOfDay(const std::string& text)
{
    // The length test has to come first, since it makes the fixed positions after it valid to
    // read.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':'
        || text[16] != ':')
        return QString();
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    // The date is checked too, although only the time is returned: "2023-02-30 10:00:00" gives an
    // empty text, as does an hour of 24.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0
        || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return QString();
    // Characters 11 to 18, so "2024-03-05 09:31:07" gives "09:31:07".
    return QString::fromLatin1(text.data() + 11, 8);
}

QString StopLossPrice(const STodayEntrust& record)
{
    // Recognised by the wording of the order type, so a changed server text would empty this
    // value. Other orders give an empty text, which still keeps its place in a packed cell.
    return Text(record.orderTypeText).contains(QStringLiteral("止损")) ? Text(record.lossPrice) : QString();
}

QString Pack(const QString& first, const QString& second)
{
    // Both texts go into one arg call, which replaces the markers in a single pass; with chained
    // calls a "%2" inside the first text would be replaced as well. An empty second text leaves
    // the comma: "10.5,".
    return QStringLiteral("%1,%2").arg(first, second);
}

QString Pack(const QString& first, const QString& second, const QString& third)
{
    return QStringLiteral("%1,%2,%3").arg(first, second, third);
}

// How much of a today's order its EntrustInfos keeps.
enum class EntrustFields { Basic, Linked, All };

// The levels build on each other: Linked adds to Basic, and All adds to Linked. Fields beyond the
// chosen level keep the defaults of EntrustInfos, so a receiver cannot tell them from values the
// server left out.
EntrustInfos EntrustOf(const STodayEntrust& record, EntrustFields fields)
{
    EntrustInfos info;
    info.orderNo = record.orderNo;
    info.sideText = record.sideText;
    info.symbol = record.symbol;
    info.name = record.name;
    info.price = record.price;
    info.quantity = record.quantity;
    info.orderTypeText = record.orderTypeText;
    if (fields == EntrustFields::Basic)
        return info;
    info.relatedOrderNo = record.relatedOrderNo;
    info.lossPrice = record.lossPrice;
    info.assetType = record.assetType;
    info.futureType = record.futureType;
    info.contractUnit = record.contractUnit;
    info.validity = record.validity;
    if (fields == EntrustFields::Linked)
        return info;
    info.createTime = record.createTime;
    info.filledPrice = record.filledPrice;
    info.filledQuantity = record.filledQuantity;
    info.currencyName = record.currencyName;
    info.currency = record.currency;
    info.updateTime = record.updateTime;
    return info;
}

// The rows of today's orders, each with its order's record; a record without a market
// group gives neither, so that row i and record i stay one order.
template <class MakeRow>
void BuildToday(const QVector<STodayEntrust>& records, EntrustFields fields, MakeRow makeRow,
                QVector<QStringList>& rows, QVector<EntrustInfos>& infos)
{
    rows.reserve(records.size());
    infos.reserve(records.size());
    for (const STodayEntrust& record : records) {
        const QString group = MarketGroup(record.market);
        // Skipping before either append keeps the two vectors in step. If the second of three
        // records has no group, index 1 is the third order in both.
        if (group.isEmpty())
            continue;
        rows.append(makeRow(record, group));
        infos.append(EntrustOf(record, fields));
    }
}

enum class TimeForm { TimeOfDay, AsReceived };

// A row has 8 cells, or 9 with the asset type, which goes in second and moves the later cells one
// place on. The contracts suffix is added to the quantity in both cases.
QVector<QStringList> TradeRows(const QVector<STradeRecord>& records, bool withAssetType, TimeForm timeForm)
{
    QVector<QStringList> rows;
    rows.reserve(records.size());
    for (const STradeRecord& record : records) {
        const QString group = MarketGroup(record.market);
        if (group.isEmpty())
            continue;
        QStringList row;
        row.reserve(9);
        row << group;
        if (withAssetType)
            row << Text(record.assetType);
        row << Text(record.symbol) << Text(record.name) << Text(record.price)
            << GroupedQuantity(record.quantity) + ContractsSuffix(record.assetType) << Text(record.sideText)
            << Text(record.statusText)
            << (timeForm == TimeForm::TimeOfDay ? TimeOfDay(record.time) : Text(record.time));
        rows.append(row);
    }
    return rows;
}

} // namespace

CBaseDataManage* CBaseDataManage::GetInstance()
{
    // Created on the first call and never deleted, so the pointer stays valid through shutdown.
    static CBaseDataManage* const instance = new CBaseDataManage;
    return instance;
}

CBaseDataManage::CBaseDataManage()
{
    // Queued connections can only carry registered types. Registering in the constructor puts this
    // ahead of any signal the object can emit.
    qRegisterMetaType<EntrustInfos>("EntrustInfos");
    qRegisterMetaType<QVector<EntrustInfos>>("QVector<EntrustInfos>");
    qRegisterMetaType<QVector<QStringList>>("QVector<QStringList>");
}

void CBaseDataManage::BuildTodayList(const QVector<STodayEntrust>& records)
{
    QVector<QStringList> rows;
    QVector<EntrustInfos> infos;
    // Ten cells, the last one empty. Unlike the other today's lists, the quantity gets no
    // contracts suffix, and the details stop at the Basic level.
    BuildToday(records, EntrustFields::Basic, [](const STodayEntrust& record, const QString& group) {
        return QStringList{group,
                           Text(record.symbol),
                           Text(record.name),
                           Text(record.price),
                           GroupedQuantity(record.quantity),
                           Text(record.sideText),
                           Text(record.statusText),
                           TimeOfDay(record.createTime),
                           Text(record.cancellable),
                           QString()};
    }, rows, infos);
    emit sigTodayAll(rows, infos);
}

void CBaseDataManage::BuildTodayListST(const QVector<STodayEntrust>& records)
{
    QVector<QStringList> rows;
    QVector<EntrustInfos> infos;
    // Twelve cells, sent through the same signal as the ten of BuildTodayList, so a receiver has
    // to know which builder was called. The first cell joins group and relation flag; the price
    // cell of an order that is not a stop-loss ends in a bare comma.
    BuildToday(records, EntrustFields::Linked, [](const STodayEntrust& record, const QString& group) {
        return QStringList{Pack(group, QString::number(record.relationFlag)),
                           Text(record.assetType),
                           Text(record.symbol),
                           Text(record.name),
                           Text(record.orderTypeText),
                           Pack(Text(record.price), StopLossPrice(record)),
                           GroupedQuantity(record.quantity) + ContractsSuffix(record.assetType),
                           Text(record.sideText),
                           Text(record.statusText),
                           TimeOfDay(record.createTime),
                           Text(record.cancellable),
                           QString()};
    }, rows, infos);
    emit sigTodayAll(rows, infos);
}

void CBaseDataManage::BuildFastTodayList(const QVector<STodayEntrust>& records)
{
    QVector<QStringList> rows;
    QVector<EntrustInfos> infos;
    // Eight cells, most of them packed and the last two empty. The quantity stays ungrouped here:
    // a comma as thousands separator could not be told from the one that joins the cell. The
    // creation time has no cell and travels only in the details.
    BuildToday(records, EntrustFields::All, [](const STodayEntrust& record, const QString& group) {
        return QStringList{Pack(group, QString::number(record.relationFlag), Text(record.assetType)),
                           Pack(Text(record.name), Text(record.symbol)),
                           Pack(Text(record.price), StopLossPrice(record), Text(record.filledPrice)),
                           Pack(Text(record.quantity) + ContractsSuffix(record.assetType), Text(record.filledQuantity)),
                           Pack(Text(record.sideText), Text(record.statusText)),
                           Text(record.cancellable),
                           QString(),
                           QString()};
    }, rows, infos);
    emit sigFastTodayAll(rows, infos);
}

void CBaseDataManage::BuildTodayDeals(const QVector<STradeRecord>& records, bool withAssetType)
{
    // Only the time of day is shown; a time in an unexpected form leaves its cell empty but keeps
    // the row.
    emit sigTodayDeal(TradeRows(records, withAssetType, TimeForm::TimeOfDay));
}

void CBaseDataManage::BuildHistAll(const QVector<STradeRecord>& records, bool withAssetType)
{
    // The time stays as received, so a date in it is kept and no form is rejected.
    emit sigHistAll(TradeRows(records, withAssetType, TimeForm::AsReceived));
}

void CBaseDataManage::BuildHistDeal(const QVector<STradeRecord>& records, bool withAssetType)
{
    // Same row layout as BuildHistAll; only the signal tells the two lists apart.
    emit sigHistDeal(TradeRows(records, withAssetType, TimeForm::AsReceived));
}
