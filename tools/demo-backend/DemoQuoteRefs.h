#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace KestDemo {

// The demo's quote reference data of the handicap panel (quoterefs.json): the constituent
// stocks of the demo sectors, the related contracts and contract terms of the futures
// roots, and the notices some stock details carry. Read-only after construction, so any
// thread may ask. Unknown sectors, instruments and contracts get an accepted empty reply.
class DemoQuoteRefs
{
public:
    static constexpr const char* kBoardStocksRoute = "GET /quote/boardstocks";
    static constexpr const char* kQHListRoute = "GET /quote/qhlist";
    static constexpr const char* kContractRoute = "POST /quote/contract";

    explicit DemoQuoteRefs(const QJsonObject& data);

    // The constituents of the sector of the form's "code".
    QByteArray BoardStocks(const QMap<QString, QString>& form) const;
    // The contracts related to the form's "symbol" (a root, as "HSI", or one of its
    // contracts, as "HSI2612"); without a symbol, every contract the demo knows.
    QByteArray RelatedFutures(const QMap<QString, QString>& form) const;
    // The terms of the contract of the form's "symbol".
    QByteArray Contract(const QMap<QString, QString>& form) const;
    // Adds what the stock detail of (form exchange, symbol) carries beyond the quote feed:
    // a future's exchange ("market") and root ("future_type"), a stock's notices.
    void AddToDetail(const QString& exchange, const QString& symbol, QJsonObject& detail) const;

    // The futures root of a contract code: its leading letters ("HSI2612" → "HSI").
    static QString RootOf(const QString& symbol);

private:
    QJsonObject m_sectors;
    QJsonObject m_futures;
    QJsonObject m_notices;
};

} // namespace KestDemo
