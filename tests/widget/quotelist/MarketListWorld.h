#pragma once

#include "QuoteListWorld.h"

#include <QSet>
#include <QString>
#include <QStringList>

class CMarketList;

namespace QuoteListTest {

// The market lists' world: QuoteListWorld's servers, with a quote server that lists the
// instruments of every market list and answers static data, statistics, snapshots and
// order books of any instrument (prices made from its code), and featured lists served by
// the user back end. Sorted lists come back ordered by last price.
//
// Market lists: NASDAQ 20,000 codes "Q00000"…; NYSE 200 "N0000"…; HKSE main board 60
// codes "0001"…; any other market 40 codes. Featured: China concept 10 NYSE "C000"…, US 30
// NASDAQ "F000"…, HK 30 HKSE "1000"…; sectors: 6 USSECTOR "BKU00"…, 6 HKSECTOR "BKH00"…,
// as long as no test of the process made the
// instrument-list manager before SetUpTestSuite. The shared handicap objects of the quote library
// are stopped, so that the server sees only the lists' subscriptions.
class MarketListWorld : public QuoteListWorld
{
public:
    static constexpr int kNasdaqRows = 20000;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The last price the server gives a code.
    static double LastOf(const QString& code);
    // Logs in again with this quote level ("1" level one).
    static void LogInLevel(const char* level);

    // "MARKET:CODE" of every live snapshot subscription at the quote server, but those of
    // the quote library's status object.
    static QSet<QString> LiveDyna();
    // Codes of every live subscription of any kind.
    static QSet<QString> LiveCodes();
    // Waits until LiveDyna() equals `expected`.
    static ::testing::AssertionResult WaitLiveDyna(const QSet<QString>& expected, int timeoutMs = 15000);
    // "MARKET:CODE" of the rows [from, to) of the list.
    static QSet<QString> RowsOf(const CMarketList& list, int from, int to);
    // Waits until the list holds `rows` rows.
    static bool WaitRows(const CMarketList& list, int rows, int timeoutMs = 30000);
};

} // namespace QuoteListTest
