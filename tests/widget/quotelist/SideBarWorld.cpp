/*
 * Adds a styled side bar and a watch list to the market-list fixture. Watch notes each instrument
 * it adds, and TearDown removes them while the base fixture is still up. SeenRows works out from
 * widget geometry which rows are in sight, as a reference to compare the side bar with.
 */
#include "SideBarWorld.h"

#include "CInstrumentListCenter.h"
#include "CStyleSheet.h"
#include "MarketBarItemButton.h"
#include "MarketBarItemGroup.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace QuoteListTest {

void SideBarWorld::SetUp()
{
    MarketListWorld::SetUp();
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
}

void SideBarWorld::TearDown()
{
    for (const instrument_key& key : m_watched)
        CInstrumentListCenter::GetInstance()->DelOneOptional(key);
    qApp->setStyleSheet(QString());
    MarketListWorld::TearDown();
}

void SideBarWorld::Watch(const QString& exchange, const QString& format, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        // With format "60%1" and number 1 the code becomes 600001.
        const instrument_key key(exchange, format.arg(first + i, 4, 10, QLatin1Char('0')));
        CInstrumentListCenter::GetInstance()->AddOneOptional(key);
        m_watched << key;
    }
}

std::unique_ptr<MarketSideBar> SideBarWorld::Shown(int height)
{
    auto bar = std::make_unique<MarketSideBar>();
    bar->resize(kWidth, height);
    bar->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    // A timeout is recorded as a failure, but the bar is still returned.
    EXPECT_TRUE(WaitFor([&] { return bar->rowsOfType(Market::SELECT_HK).size() == 30; }));
    QApplication::processEvents();
    return bar;
}

QString SideBarWorld::Name(const MarketBarItemButton& row)
{
    return (row.isDelay() ? QStringLiteral("DELAY_") : QString()) + row.key().exchange + QLatin1Char(':')
        + row.key().code;
}

QSet<QString> SideBarWorld::SeenRows(const MarketSideBar& bar)
{
    // Indexed by tab; entry 0 only keeps the place, since tab 0 collects its rows from the
    // expanded groups.
    static const Market::EMarketType kTypes[] = {Market::OPTIONAL_ALL, Market::SELECT_CHINA, Market::SELECT_US,
                                                 Market::SELECT_HK};
    const int tab = bar.currentIndex();
    QScrollArea* area = bar.scrollAreaOf(tab);
    // The visible part in the coordinates of the scrolled content, the same ones the row boxes are
    // mapped to below.
    const QRect viewport(QPoint(0, area->verticalScrollBar()->value()), area->viewport()->size());
    QList<MarketBarItemButton*> rows;
    if (tab == 0) {
        for (const Market::EMarketType type : {Market::OPTIONAL_US, Market::OPTIONAL_HK, Market::OPTIONAL_OTHER,
                                               Market::OPTIONAL_FUTURES})
            if (bar.group(type)->isExpanded())
                rows << bar.rowsOfType(type);
    } else {
        rows = bar.rowsOfType(kTypes[tab]);
    }
    QSet<QString> seen;
    int last = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QRect box(rows[i]->mapTo(area->widget(), QPoint(0, 0)), rows[i]->size() + QSize(0, 1));
        if (box.intersects(viewport)) {
            seen << Name(*rows[i]);
            last = i;
        }
    }
    // Adds the row after the last one seen; at the end of the list there is none to add.
    if (tab > 0 && last >= 0 && last + 1 < rows.size())
        seen << Name(*rows[last + 1]);
    return seen;
}

} // namespace QuoteListTest
