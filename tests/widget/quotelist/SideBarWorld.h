#pragma once

#include "MarketListWorld.h"
#include "MarketSideBar.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class MarketBarItemButton;

namespace QuoteListTest {

// The market lists' world with the application's style sheet, a watch list long enough
// to scroll in each group, and a side bar of the stock page's width.
class SideBarWorld : public MarketListWorld
{
public:
    static constexpr int kWidth = 234;

    void SetUp() override;
    void TearDown() override;

    // Puts `count` instruments of the exchange into the watch list: codes format(first) …
    void Watch(const QString& exchange, const QString& format, int first, int count);
    // A shown side bar of that height whose lists all arrived.
    std::unique_ptr<MarketSideBar> Shown(int height);

    // "MARKET:CODE" of the rows that can be seen in the side bar's current tab, by Qt's
    // own geometry (a row counts with the 1 px gap below it); in tabs 1 to 3 with the row
    // after the last one seen. Delayed rows carry the "DELAY_" exchange.
    static QSet<QString> SeenRows(const MarketSideBar& bar);
    static QString Name(const MarketBarItemButton& row);

    QList<instrument_key> m_watched;
};

} // namespace QuoteListTest
