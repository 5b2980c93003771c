#include "CHandicapDataHandler.h"
#include "COrderTableView.h"
#include "COrderTickWindow.h"
#include "COrderWindow.h"
#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "CStepManager.h"
#include "CStyleSheet.h"
#include "CTickTableView.h"
#include "CCommonDelegate.h"
#include "CTableColumnFit.h"
#include "CTickWindow.h"
#include "QuoteShowInfo.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList Column(const TableRowList& rows, int column)
{
    QStringList texts;
    for (const TableRow& row : rows)
        texts << row[column]->text;
    return texts;
}

QString TimeOf(int n)
{
    return QStringLiteral("t%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Ticks first … last, one record, of a trading day (0: none told).
CTickShowInfo Ticks(int first, int last, qint64 tradingDay = 0)
{
    CTickShowInfo info;
    for (int n = first; n <= last; ++n) {
        CTickShowInfo::Row row;
        row.tradingDay = tradingDay;
        row.time.text = TimeOf(n);
        row.price.text = QStringLiteral("10.%1").arg(n);
        row.price.colorIndex = n % 2;
        row.volume.text = QString::number(n * 100);
        info.m_rows.push_back(row);
    }
    return info;
}

// Ticks with the texts of a real record: a time, a price and a volume.
CTickShowInfo TicksLike(const QString& price, const QString& volume, int count)
{
    CTickShowInfo info;
    for (int n = 0; n < count; ++n) {
        CTickShowInfo::Row row;
        row.time.text = QStringLiteral("16:03:%1").arg(n % 60, 2, 10, QLatin1Char('0'));
        row.price.text = price;
        row.volume.text = volume;
        row.volume.colorIndex = n % 3; // each direction's arrow
        info.m_rows.push_back(row);
    }
    return info;
}

// The handicap's order and tick tables of a type, fed by a handler over a handicap request
// object of their own, as the panel wires them.
class HandicapTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source.reset(CQuoteFactory::CreateObj(REQUEST_HANDICAP));
        ASSERT_NE(source, nullptr);
        handler = std::make_unique<CHandicapDataHandler>(source.get());
        window = std::make_unique<COrderTickWindow>();
        window->resize(330, 600);
        handler->RegisterWidget(HandicapWidget_BuyOrder, window->OrderWindow()->BuyTable());
        handler->RegisterWidget(HandicapWidget_SellOrder, window->OrderWindow()->SellTable());
        handler->RegisterWidget(HandicapWidget_FirstTick, window->TickWindow()->FirstTable());
        handler->RegisterWidget(HandicapWidget_SecondTick, window->TickWindow()->SecondTable());
        handler->ConnectQuoteSignals();
    }

    void SetType(int type)
    {
        window->SetInstrumentType(type);
        handler->SetInstrumentType(type);
    }

    void Push(CTickShowInfo info, const VornQtQuoteDataCenterCommonInfo& common = {})
    {
        emit source->quote_signal_tick(&info, common);
    }

    const TableRowList& First() const { return window->TickWindow()->FirstTable()->Rows(); }
    const TableRowList& Second() const { return window->TickWindow()->SecondTable()->Rows(); }

    std::unique_ptr<CRequestObj> source;
    std::unique_ptr<CHandicapDataHandler> handler;
    std::unique_ptr<COrderTickWindow> window;
};

TEST_F(HandicapTables, OneTableDropsItsOldestTickOnceFullAndIsNamedOncePerRecord)
{
    SetType(2);
    EXPECT_FALSE(window->TickWindow()->SecondTable()->isVisibleTo(window.get()));
    QSignalSpy refresh(handler.get(), &CHandicapDataHandler::SigRefresh);
    Push(Ticks(1, 24));
    EXPECT_EQ(Column(First(), 0).first(), TimeOf(1));
    EXPECT_TRUE(window->TickWindow()->FirstTable()->IsFull());
    Push(Ticks(25, 25));
    ASSERT_EQ(First().size(), 24);
    EXPECT_EQ(Column(First(), 0).first(), TimeOf(2));
    EXPECT_EQ(Column(First(), 0).last(), TimeOf(25));
    EXPECT_EQ(First().last()[1]->colorType, 2); // colour index 1 (below) is the falling code
    ASSERT_EQ(refresh.size(), 2);
    EXPECT_EQ(refresh[0][0].toInt(), HandicapWidget_FirstTick);
}

TEST_F(HandicapTables, TwoTablesReadAsOneColumnAndTheHundredAndFirstMovesTheSecondsOldest)
{
    SetType(1);
    EXPECT_EQ(window->TickWindow()->FirstTable()->FilledRows(), 0);
    QSignalSpy refresh(handler.get(), &CHandicapDataHandler::SigRefresh);
    Push(Ticks(1, 100));
    EXPECT_EQ(Column(First(), 0).first(), TimeOf(1));
    EXPECT_EQ(Column(First(), 0).last(), TimeOf(50));
    EXPECT_EQ(Column(Second(), 0).first(), TimeOf(51));
    EXPECT_EQ(Column(Second(), 0).last(), TimeOf(100));
    EXPECT_EQ(refresh.size(), 2); // each table once for the whole record
    Push(Ticks(101, 101));
    ASSERT_EQ(First().size(), 50);
    ASSERT_EQ(Second().size(), 50);
    EXPECT_EQ(Column(First(), 0).first(), TimeOf(2));
    EXPECT_EQ(Column(First(), 0).last(), TimeOf(51));
    EXPECT_EQ(Column(Second(), 0).first(), TimeOf(52));
    EXPECT_EQ(Column(Second(), 0).last(), TimeOf(101));
}

// At a market's open the first tick of the new trading day starts the list afresh, in one
// table or two: the day before's ticks leave it, and a late one of the day before stays out.
// Another instrument's ticks of an earlier day are its own.
TEST_F(HandicapTables, TheFirstTickOfALaterTradingDayStartsTheListAfresh)
{
    const qint64 tuesday = 1797350400;
    const qint64 wednesday = tuesday + 86400;
    VornQtQuoteDataCenterCommonInfo tencent;
    tencent.exchange = "HKSE";
    tencent.code = "0700";
    VornQtQuoteDataCenterCommonInfo apple;
    apple.exchange = "NASDAQ";
    apple.code = "AAPL";
    for (const int type : {2, 1}) {
        SCOPED_TRACE(type);
        SetType(type);
        CTickTableView* first = window->TickWindow()->FirstTable();
        CTickTableView* second = window->TickWindow()->SecondTable();
        Push(Ticks(100, 190, tuesday), tencent);
        ASSERT_TRUE(first->IsFull());
        Push(Ticks(1, 2, wednesday), tencent);
        EXPECT_EQ(first->FilledRows(), 2);
        EXPECT_EQ(second->FilledRows(), 0);
        EXPECT_EQ(Column(First(), 0).mid(0, 2), QStringList({TimeOf(1), TimeOf(2)}));
        Push(Ticks(191, 191, tuesday), tencent);
        EXPECT_EQ(first->FilledRows(), 2) << "the day before's late tick";
        Push(Ticks(3, 3, tuesday - 86400), apple);
        EXPECT_EQ(first->FilledRows(), 3);
        EXPECT_EQ(Column(First(), 0)[2], TimeOf(3));
    }
}

// A feed may leave the trading day off its pushes: such a tick is of the day shown, in a record
// of its own or beside dated ones, and it neither starts the list afresh nor stops a later day's.
TEST_F(HandicapTables, TicksWithoutATradingDayJoinTheDayShown)
{
    const qint64 tuesday = 1797350400;
    const qint64 wednesday = tuesday + 86400;
    VornQtQuoteDataCenterCommonInfo tencent;
    tencent.exchange = "HKSE";
    tencent.code = "0700";
    for (const int type : {2, 1}) {
        SCOPED_TRACE(type);
        SetType(type);
        tencent.code = type == 2 ? "0700" : "0005"; // each round starts on an instrument of its own
        CTickTableView* first = window->TickWindow()->FirstTable();
        first->InitRows();
        window->TickWindow()->SecondTable()->InitRows();
        Push(Ticks(1, 2, tuesday), tencent);
        Push(Ticks(3, 4), tencent);
        CTickShowInfo mixed = Ticks(5, 6, tuesday);
        mixed.m_rows[1].tradingDay = 0;
        Push(mixed, tencent);
        EXPECT_EQ(Column(First(), 0).mid(0, first->FilledRows()),
                  QStringList({TimeOf(1), TimeOf(2), TimeOf(3), TimeOf(4), TimeOf(5), TimeOf(6)}));
        Push(Ticks(7, 7, wednesday), tencent);
        Push(Ticks(8, 8), tencent);
        EXPECT_EQ(Column(First(), 0).mid(0, first->FilledRows()), QStringList({TimeOf(7), TimeOf(8)}));
    }
}

TEST_F(HandicapTables, TheSellSideStandsInvertedAboveTheBuySideAndEmptyValuesShowDashes)
{
    SetType(2);
    COrderTableView* sell = window->OrderWindow()->SellTable();
    COrderTableView* buy = window->OrderWindow()->BuyTable();
    EXPECT_EQ(Column(sell->Rows(), 0).first(), "卖十");
    EXPECT_EQ(Column(sell->Rows(), 0).last(), "卖一");
    EXPECT_EQ(Column(buy->Rows(), 0).first(), "买一");
    EXPECT_EQ(Column(buy->Rows(), 0).last(), "买十");
    EXPECT_FALSE(buy->horizontalHeader()->isVisibleTo(buy));
    EXPECT_EQ(window->findChild<QLabel*>("titleLbe")->text(), "买卖十档");

    CMMPShowInfo book;
    for (int k = 0; k < 3; ++k) {
        CMMPShowInfo::Level level;
        level.price.text = k == 2 ? QStringLiteral("0.000") : QStringLiteral("38%1.00").arg(k);
        level.price.colorIndex = 0;
        level.volume.text = k == 1 ? QStringLiteral("0") : QStringLiteral("%1").arg((k + 1) * 100);
        book.m_buyLevels.push_back(level);
        book.m_sellLevels.push_back(level);
    }
    emit source->quote_signal_mmp(&book, VornQtQuoteDataCenterCommonInfo());
    EXPECT_EQ(Column(buy->Rows(), 1).mid(0, 4), QStringList({"380.00", "381.00", "--", "--"}));
    EXPECT_EQ(Column(buy->Rows(), 2).mid(0, 4), QStringList({"100", "--", "300", "--"}));
    EXPECT_EQ(buy->Rows()[0][1]->colorType, 1);
    EXPECT_EQ(buy->Rows()[2][1]->colorType, 0);
    EXPECT_EQ(Column(sell->Rows(), 1).mid(6), QStringList({"--", "--", "381.00", "380.00"}));
    // A shorter book later leaves the deeper levels empty again.
    book.m_buyLevels.resize(1);
    emit source->quote_signal_mmp(&book, VornQtQuoteDataCenterCommonInfo());
    EXPECT_EQ(Column(buy->Rows(), 1).mid(0, 2), QStringList({"380.00", "--"}));

    SetType(1);
    EXPECT_EQ(sell->Rows().size(), 1);
    EXPECT_TRUE(buy->horizontalHeader()->isVisibleTo(buy));
    EXPECT_EQ(window->findChild<QLabel*>("titleLbe")->text(), "买卖档位");
}

TEST_F(HandicapTables, ConnectingTwiceDeliversOnceAndDisconnectingStops)
{
    SetType(2);
    handler->ConnectQuoteSignals();
    QSignalSpy refresh(handler.get(), &CHandicapDataHandler::SigRefresh);
    Push(Ticks(1, 1));
    EXPECT_EQ(refresh.size(), 1);
    EXPECT_EQ(window->TickWindow()->FirstTable()->FilledRows(), 1);
    handler->DisconnectQuoteSignals();
    Push(Ticks(2, 2));
    EXPECT_EQ(refresh.size(), 1);
}

TEST_F(HandicapTables, TheTickTitleOpensTheTickDetailStep)
{
    SetType(2);
    QList<EMainCenterLayout> shown;
    QObject::connect(window.get(), &COrderTickWindow::SigShowTickDetail,
                     [&shown](EMainCenterLayout layout) { shown << layout; });
    QSignalSpy steps(CStepManager::GetInstance(), &CStepManager::Signal_StepChange);
    window->findChild<QPushButton*>("tickTitleBtn")->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], MainCenter_TickDetail);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0][0].value<PageConf>(), (PageConf{2, 10, 2, 2, 3, 5}));
}

} // namespace

namespace {


// The application's style sheet gives the cells the size users see.
struct StyledHandicapTables : HandicapTables
{
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        HandicapTables::SetUp();
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

TEST_F(StyledHandicapTables, TickColumnsFitTheirTextsAndKeepThemApart)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The cells are written in the font of their painter's template button.
    QPushButton probe;
    probe.setObjectName(QStringLiteral("tickTime"));
    probe.setProperty("systemMode", QStringLiteral("WIN"));
    probe.ensurePolished();
    const QFontMetrics metrics(probe.font());
    const struct
    {
        int type;
        const char* price;
        const char* volume;
        int gap; // least room between the time and the price text
        int height = 600;
    } cases[] = {{7, "16702", "12", 3}, {3, "1701.370", "1.23万", 3}, {2, "370.785", "2700", 3},
                 // Beside a ten-level book: a busy stock's volumes in 万.
                 {2, "369.041", "3.88万", 3},
                 // … in a laptop's panel, where the area scrolls and its bar takes its width.
                 {2, "369.041", "3.88万", 3, 320},
                 // Two US tables of three-decimal prices in the panel's width: tight, but apart.
                 {1, "190.342", "2300", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        window->resize(330, c.height);
        SetType(c.type);
        Push(TicksLike(QString::fromUtf8(c.price), QString::fromUtf8(c.volume), 5));
        CMMPShowInfo book;
        for (int level = 0; level < 10; ++level) {
            CMMPShowInfo::Level row;
            row.price.text = QString::fromUtf8(c.price);
            row.volume.text = QStringLiteral("1500");
            book.m_sellLevels.push_back(row);
            book.m_buyLevels.push_back(row);
        }
        emit source->quote_signal_mmp(&book, VornQtQuoteDataCenterCommonInfo());
        const QTableView* bids = window->OrderWindow()->BuyTable();
        CTickTableView* table = window->TickWindow()->FirstTable();
        table->UpdateUI(); // as the panel does on the handler's SigRefresh
        const QHeaderView* header = table->horizontalHeader();
        const int time = metrics.horizontalAdvance(QStringLiteral("16:03:21"));
        const int price = metrics.horizontalAdvance(QString::fromUtf8(c.price));
        const int volume = metrics.horizontalAdvance(QString::fromUtf8(c.volume));
        // Time and price are centred in their columns, with room between them; the price
        // ends before the volume column, which holds its text and its edge margin. The
        // columns and the panel's split follow the texts once the record is in.
        const auto timeRight = [&] { return header->sectionPosition(0) + (header->sectionSize(0) + time) / 2; };
        const auto priceLeft = [&] { return header->sectionPosition(1) + (header->sectionSize(1) - price) / 2; };
        const int margin = volume + (c.type == 3 ? 5 : 8);
        // The book beside the ticks keeps its prices whole too.
        const auto bookPriceFits = [&] {
            return bids->horizontalHeader()->sectionSize(1) >= CTableColumnFit::TextsWidth(bids, 1) - 2 * CCommonDelegate::kTextMargin;
        };
        (void)QTest::qWaitFor([&] {
            return header->sectionSize(0) >= time && priceLeft() - timeRight() >= c.gap
                   && priceLeft() + price <= header->sectionPosition(2) + 2 && header->sectionSize(2) >= margin
                   && bookPriceFits();
        }, 2000);
        EXPECT_TRUE(bookPriceFits()) << bids->horizontalHeader()->sectionSize(1) << " for "
                                     << CTableColumnFit::TextsWidth(bids, 1);
        // … and its captions, written in the sections' 12 px with their padding.
        QFont captionFont = bids->horizontalHeader()->font();
        captionFont.setPixelSize(12);
        const QFontMetrics captionMetrics(captionFont);
        for (int column = 0; column < 3 && !CTickWindow::HasTwoTables(c.type); ++column) {
            const QHeaderView* captions = bids->horizontalHeader();
            QStyleOptionHeader option;
            option.initFrom(captions);
            const int padding = captions->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), captions).width();
            EXPECT_GE(captions->sectionSize(column),
                      padding + captionMetrics.horizontalAdvance(bids->model()->headerData(column, Qt::Horizontal).toString()))
                << column;
        }
        EXPECT_GE(header->sectionSize(0), time);
        EXPECT_GE(priceLeft() - timeRight(), c.gap);
        EXPECT_LE(priceLeft() + price, header->sectionPosition(2) + 2);
        EXPECT_GE(header->sectionSize(2), margin);
        EXPECT_LE(header->sectionPosition(2) + header->sectionSize(2), table->viewport()->width());
    }
}

TEST_F(HandicapTables, OneLevelBooksFillTheirWidthWhenThePanelWidens)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const int type : {5, 7}) {
        SCOPED_TRACE(type);
        window->resize(330, 600);
        SetType(type);
        window->resize(420, 600);
        for (COrderTableView* table : {window->OrderWindow()->SellTable(), window->OrderWindow()->BuyTable()}) {
            const QHeaderView* header = table->horizontalHeader();
            EXPECT_TRUE(QTest::qWaitFor([&] { return header->length() == table->viewport()->width(); }, 2000))
                << header->length() << " of " << table->viewport()->width();
            EXPECT_EQ(header->sectionSize(0), 50);
            EXPECT_EQ(header->sectionSize(2), 50);
        }
    }
}

// Side by side, the two tables scroll together: each holds only the rows the area shows, so
// that the second table's first row in view is the tick after the first table's last, and
// the newest tick is the last row in view.
TEST_F(HandicapTables, SideBySideTheSecondColumnGoesOnWhereTheFirstEnds)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QScrollArea* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    CTickWindow* ticks = window->TickWindow();
    // The row numbers of a table's rows that the area shows whole.
    const auto inView = [&](CTickTableView* table) {
        QList<int> rows;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            const QPoint top = table->viewport()->mapTo(area->viewport(), cell.topLeft());
            if (top.y() >= 0 && top.y() + cell.height() <= area->viewport()->height())
                rows << row;
        }
        return rows;
    };
    const struct
    {
        int type;
        int height;
    } cases[] = {{7, 600}, {7, 645}, {1, 600}, {1, 1300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.height << " px");
        window->resize(330, c.height);
        SetType(c.type);
        CTickTableView* first = ticks->FirstTable();
        CTickTableView* second = ticks->SecondTable();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() == c.height; }, 2000));
        const int count = 2 * first->Capacity() + 7;
        Push(Ticks(1, count));
        first->UpdateUI();
        second->UpdateUI();
        // Laid out, with the newest tick in view.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !inView(first).isEmpty() && inView(second).contains(second->FilledRows() - 1);
        }, 2000));
        EXPECT_FALSE(ticks->IsStacked());
        const QList<int> left = inView(first);
        const QList<int> right = inView(second);
        // Every row of both tables is in view: nothing lies between the columns.
        EXPECT_EQ(left.size(), first->FilledRows());
        EXPECT_EQ(right.size(), second->FilledRows());
        ASSERT_FALSE(left.isEmpty());
        ASSERT_FALSE(right.isEmpty());
        const QString leftLast = First()[left.last()][0]->text;
        const QString rightFirst = Second()[right.first()][0]->text;
        EXPECT_EQ(rightFirst.mid(1).toInt(), leftLast.mid(1).toInt() + 1) << leftLast.toStdString() << " then "
                                                                            << rightFirst.toStdString();
        EXPECT_EQ(Second()[right.last()][0]->text, TimeOf(count));
    }
}

TEST_F(HandicapTables, TheTicksFillTheAreaUnderTheirTitleAndScrollToWholeRows)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QScrollArea* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    CTickTableView* first = window->TickWindow()->FirstTable();

    // A tall panel: the Hong Kong ticks beside the order book reach the area's bottom.
    window->resize(330, 1100);
    SetType(2);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return area->viewport()->height() - window->TickWindow()->height() < first->RowHeight()
            && window->TickWindow()->height() <= area->viewport()->height();
    }, 2000)) << area->viewport()->height() << " tall, ticks " << window->TickWindow()->height();
    EXPECT_GT(first->Capacity(), 24);
    Push(Ticks(1, first->Capacity() + 3));
    EXPECT_EQ(Column(First(), 0).last(), TimeOf(first->Capacity() + 3));

    // Futures ticks too wide to stand side by side, one column under the other, in panels
    // lower than the column: scrolled to the newest tick, the area starts on a whole row and
    // the newest row is whole at its bottom.
    SetType(7);
    Push(TicksLike(QStringLiteral("16702"), QStringLiteral("123.45万"), 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->TickWindow()->IsStacked(); }, 2000));
    for (const int height : {600, 611, 627, 645}) {
        SCOPED_TRACE(height);
        window->resize(330, height);
        const QScrollBar* bar = area->verticalScrollBar();
        const auto rowsTop = [&] {
            return window->TickWindow()->mapTo(area->widget(), QPoint(0, first->y() + first->RowsTop())).y();
        };
        const auto lastRowBottom = [&] {
            return window->TickWindow()->mapTo(area->widget(), QPoint(0, first->geometry().bottom())).y();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window->height() == height && bar->maximum() > 0 && bar->value() == bar->maximum()
                && (bar->value() - rowsTop()) % first->RowHeight() == 0
                && lastRowBottom() - bar->value() <= area->viewport()->height();
        }, 2000)) << "scrolled to " << bar->value() << " of " << bar->maximum() << ", rows from " << rowsTop()
                  << ", last row ends at " << lastRowBottom() << " in an area of " << area->viewport()->height();
    }
}

} // namespace

namespace {

// The cells of a shown tick table whose text its painter cannot write whole where the table
// puts the cell: the cell narrower than the painter asks, the button's contents narrower
// than the text, or the cell beyond the table's visible width.
QStringList CutCells(const CTickTableView* table)
{
    // The cells are written as their painter's template button, styled as this one.
    QPushButton cellButton;
    cellButton.setProperty("systemMode", QStringLiteral("WIN"));
    cellButton.ensurePolished();
    QStringList cut;
    const QAbstractItemModel* model = table->model();
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            const QRect cell = table->visualRect(index);
            option.rect = cell;
            QStyleOptionButton button;
            button.rect = cell;
            button.text = text;
            const int contents = cellButton.style()->subElementRect(QStyle::SE_PushButtonContents, &button, &cellButton).width();
            if (table->itemDelegateForColumn(column)->sizeHint(option, index).width() > cell.width()
                || (column < 2 && cellButton.fontMetrics().horizontalAdvance(text) > contents)
                || cell.left() < 0 || cell.right() >= table->viewport()->width())
                cut << QStringLiteral("row %1 column %2 \"%3\" in %4 px").arg(row).arg(column).arg(text).arg(cell.width());
        }
    }
    return cut;
}

// The widest rows a market's ticks bring (prices of its decimals, volumes in 万 and 亿 with
// their arrows) stay whole in the panel's width, in two tables side by side where they fit
// there, else one above the other, still read as one column with the newest tick last.
TEST_F(StyledHandicapTables, TheWidestTicksShowWhole)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const struct
    {
        int type;
        const char* price;
        const char* volume;
        bool sideBySide = false; // for two tables: they still fit beside each other
        int height = 600;
        const char* bookVolume = "1500"; // beside a ten-level book
    } cases[] = {{1, "189.740", "12.23万"},
                 {1, "1899.740", "999.99万"},
                 {1, "189.740", "1.23亿", false, 320},
                 {1, "9.870", "312", true},
                 {7, "16702", "123.45万"},
                 {7, "16702", "12.34万", true}, // in the whole width: no scroll bar beside two tables
                 {7, "16702", "312", true},
                 {2, "370.800", "99.99万", false, 600, "12.34万"},
                 {2, "0.138", "1.23亿", false, 320, "999.99万"},
                 {3, "1701.370", "1.23万", false, 600, "312"},
                 {3, "3.880", "999.99万", false, 600, "1.23亿"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, %2 × %3").arg(c.type).arg(QString::fromUtf8(c.price), QString::fromUtf8(c.volume)).toStdString());
        window->resize(330, c.height);
        SetType(c.type);
        CTickWindow* ticks = window->TickWindow();
        CTickTableView* first = ticks->FirstTable();
        CTickTableView* second = ticks->SecondTable();
        CMMPShowInfo book;
        for (int level = 0; level < 10; ++level) {
            CMMPShowInfo::Level row;
            row.price.text = QString::fromUtf8(c.price);
            row.volume.text = QString::fromUtf8(c.bookVolume);
            book.m_sellLevels.push_back(row);
            book.m_buyLevels.push_back(row);
        }
        emit source->quote_signal_mmp(&book, VornQtQuoteDataCenterCommonInfo());
        const int count = 2 * first->Capacity() + 3;
        CTickShowInfo rows = TicksLike(QString::fromUtf8(c.price), QString::fromUtf8(c.volume), count);
        rows.m_rows.back().time.text = QStringLiteral("newest");
        Push(rows);
        const bool two = CTickWindow::HasTwoTables(c.type);
        for (CTickTableView* table : {first, second}) {
            if (table == second && !two)
                break;
            table->UpdateUI(); // as the panel does on the handler's SigRefresh
        }
        const auto shown = [&] {
            QStringList cut = CutCells(first);
            if (two)
                cut += CutCells(second);
            return cut;
        };
        // The tables stand in containers of the tick window.
        const auto secondLeft = [&] { return second->mapTo(ticks, QPoint()).x(); };
        const auto arranged = [&] { return !two || (secondLeft() > 0) == c.sideBySide; };
        (void)QTest::qWaitFor([&] { return shown().isEmpty() && arranged(); }, 2000);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(QStringLiteral("; ")).toStdString();
        if (!two)
            continue;
        const CTickTableView* last = second->isVisibleTo(ticks) ? second : first;
        EXPECT_EQ(last->Rows()[last->FilledRows() - 1][0]->text, "newest");
        EXPECT_TRUE(second->isVisibleTo(ticks));
        EXPECT_EQ(secondLeft() > 0, c.sideBySide) << "second table at " << secondLeft();
        for (const CTickTableView* table : {first, second})
            EXPECT_LE(table->mapTo(ticks, QPoint(table->width(), 0)).x(), ticks->width());
    }
}

// Stacked, the list keeps one column while it holds the day's ticks, however narrow the
// rows that follow; the next day's first tick starts it afresh, side by side.
TEST_F(StyledHandicapTables, StackedTicksStandSideBySideAgainOnlyWhenTheListStartsAfresh)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(330, 600);
    SetType(7);
    CTickWindow* ticks = window->TickWindow();
    const qint64 tuesday = 1797350400;
    const auto push = [&](const char* volume, qint64 day) {
        CTickShowInfo rows = TicksLike(QStringLiteral("16702"), QString::fromUtf8(volume), 3);
        for (CTickShowInfo::Row& row : rows.m_rows)
            row.tradingDay = day;
        Push(rows);
        ticks->FirstTable()->UpdateUI();
        ticks->SecondTable()->UpdateUI();
    };
    const auto stacked = [&] { return ticks->SecondTable()->mapTo(ticks, QPoint()).x() == 0; };
    push("123.45万", tuesday);
    EXPECT_TRUE(QTest::qWaitFor(stacked, 2000));
    EXPECT_FALSE(ticks->SecondTable()->horizontalHeader()->isVisibleTo(ticks));
    push("3", tuesday);
    QTest::qWait(50); // nothing moves
    EXPECT_TRUE(stacked());
    push("3", tuesday + 86400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stacked(); }, 2000));
    EXPECT_TRUE(ticks->SecondTable()->horizontalHeader()->isVisibleTo(ticks));
}

} // namespace
