// One snapshot push per visible row of a market quote-list page, with 40 rows on screen:
// the quote center's list-quote object of each row sends the snapshot record (as the
// dispatcher calls it when a reply arrives), the data control turns it into the model's
// cell updates and the table repaints its visible rows. The lists are real pages
// (CMarketList) of 200 and 20,000 rows on the quote library's entry object, their rows
// listed by a loopback quote server. The reference, in the same run, is a bare QTableView
// over a plain QStandardItemModel of as many rows that gets the same 17 cells of the same
// 40 rows written and repaints. The ratio of the median costs is printed at the end
// (target: at most 1.5, and the same for 200 and 20,000 rows).
#include "CMarketList.h"
#include "CMarketListDataControl.h"
#include "CMarketListModel.h"
#include "CRequestObj.h"
#include "FrozenTabView.h"
#include "QuoteApiLoopback.h"
#include "QuoteColumnTable.h"
#include "QuoteShowInfo.h"
#include "RatioRun.h"
#include "ThreadCpuClock.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kVisibleRows = 40;
constexpr int kPushesPerIteration = 4; // rounds of one push per visible row

// The record items a snapshot feeds, in the data control's order.
const int kSnapshotItems[] = {
    CDynaShowInfo::TURNOVER,     CDynaShowInfo::VOLUME,         CDynaShowInfo::OPEN_INTEREST,
    CDynaShowInfo::HIGH,         CDynaShowInfo::LOW,            CDynaShowInfo::WEEK52_HIGH,
    CDynaShowInfo::WEEK52_LOW,   CDynaShowInfo::AMPLITUDE,      CDynaShowInfo::TOTAL_SHARES,
    CDynaShowInfo::TOTAL_VALUE,  CDynaShowInfo::CHANGE_PERCENT, CDynaShowInfo::CHANGE,
    CDynaShowInfo::LAST_PRICE,   CDynaShowInfo::AMOUNT_PER_LOT, CDynaShowInfo::TURNOVER_RATE,
    CDynaShowInfo::YEAR_CHANGE,  CDynaShowInfo::PRE_SETTLEMENT,
};

// Two snapshots every cell of which differs, so each push writes all 17 cells.
CDynaShowInfo Record(int parity)
{
    CDynaShowInfo record;
    for (const int item : kSnapshotItems) {
        record.m_items[std::size_t(item)].text = QStringLiteral("%1.%2").arg(item).arg(parity ? 250 : 125);
        record.m_items[std::size_t(item)].colorIndex = parity;
    }
    return record;
}

// Rows of a market list for the loopback quote server.
void ServeLists()
{
    using KestTest::QuoteRequest;
    using KestTest::QuoteTestServer;
    QuoteCenterTest::QuoteApiLoopback::Instance().server().setAnswer(
        vexaproto::Msg_Quotation_ReqInstrumentList, [](const QuoteRequest& r) {
            quote::ResponseInstrumentList body;
            const int rows = r.market() == "NASDAQ" ? 20000 : 200;
            for (int row = 0; row < rows; ++row)
                body.add_instrumentdata(QStringLiteral("B%1").arg(row, 5, 10, QLatin1Char('0')).toStdString());
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });
}

struct Page
{
    std::unique_ptr<CMarketList> list;
    std::vector<CRequestObj*> objects;
    std::vector<VornQtQutoteDataCenterResponseInfo> contexts;
};

struct Plain
{
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> view;
    std::vector<QString> values[2];
};

// Made on first use, gone before the application object.
std::map<int, Page> pages;
std::map<int, Plain> plains;

Page& PageOf(int rows)
{
    Page& page = pages[rows];
    if (page.list)
        return page;
    ServeLists();
    page.list = std::make_unique<CMarketList>(rows > 1000 ? Market::NASDAQ_LIST : Market::NYSE_LIST);
    FrozenTabView* table = page.list->Table();
    page.list->resize(1400, kVisibleRows * table->verticalHeader()->defaultSectionSize()
                                + table->horizontalHeader()->sizeHint().height() + 2);
    page.list->show();
    page.list->RequestList();
    // Timing a partial table would report a ratio of nothing.
    if (!QTest::qWaitFor([&] { return page.list->Model()->rowCount() == rows; }, 60000)) {
        std::fprintf(stderr, "the %d-row list never came\n", rows);
        std::exit(1);
    }
    QTest::qWait(100);
    for (int row = 0; row < kVisibleRows && row < rows; ++row) {
        instrument_key key;
        CRequestObj* object =
            page.list->Model()->GetKeyByRow(row, key) ? page.list->DataControl()->RequestObject(key) : nullptr;
        if (!object) {
            std::fprintf(stderr, "row %d has no request object\n", row);
            std::exit(1);
        }
        page.objects.push_back(object);
        VornQtQutoteDataCenterResponseInfo context;
        context.exchange = key.exchange.toStdString();
        context.code = key.code.toStdString();
        page.contexts.push_back(context);
    }
    return page;
}

// The bare table shows the page's columns at the page's widths, so both paint as much.
Plain& PlainOf(int rows)
{
    Plain& plain = plains[rows];
    if (plain.model)
        return plain;
    const int columns = MarketColumnLists.value(Market::NYSE_LIST).size();
    plain.model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            plain.model->setItem(row, column, new QStandardItem(QStringLiteral("--")));
    plain.view = std::make_unique<QTableView>();
    plain.view->setModel(plain.model.get());
    const FrozenTabView* page = PageOf(rows).list->Table();
    plain.view->verticalHeader()->setDefaultSectionSize(page->verticalHeader()->defaultSectionSize());
    plain.view->verticalHeader()->hide();
    for (int column = 0; column < columns; ++column) {
        plain.view->setColumnWidth(column, page->columnWidth(column));
        plain.view->setColumnHidden(column, page->isColumnHidden(column));
    }
    plain.view->resize(page->size());
    plain.view->show();
    QTest::qWait(100);
    for (int parity = 0; parity < 2; ++parity)
        for (const int item : kSnapshotItems)
            plain.values[parity].push_back(QStringLiteral("%1.%2").arg(item).arg(parity ? 250 : 125));
    return plain;
}

using Clock = KestBench::ThreadCpuClock;

// Timed on the thread's CPU clock: on a machine shared with builds, waiting for a core is
// not the list's cost.
void BM_PagePush(benchmark::State& state)
{
    Page& page = PageOf(int(state.range(0)));
    static const CDynaShowInfo records[2] = {Record(0), Record(1)};
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int n = 0; n < kPushesPerIteration; ++n, ++round) {
            CDynaShowInfo record = records[round % 2];
            for (std::size_t i = 0; i < page.objects.size(); ++i)
                page.objects[i]->SendDyna(&record, page.contexts[i]);
            page.list->Table()->viewport()->repaint();
        }
        state.SetIterationTime(KestBench::Seconds(Clock::now() - start));
    }
    state.SetItemsProcessed(state.iterations() * kPushesPerIteration * kVisibleRows);
}

void BM_PlainPush(benchmark::State& state)
{
    Plain& plain = PlainOf(int(state.range(0)));
    const int first = 0;
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int n = 0; n < kPushesPerIteration; ++n, ++round) {
            const std::vector<QString>& values = plain.values[round % 2];
            for (int row = first; row < first + kVisibleRows; ++row)
                for (std::size_t i = 0; i < values.size(); ++i)
                    plain.model->item(row, int(i) + 7)->setText(values[i]);
            plain.view->viewport()->repaint();
        }
        state.SetIterationTime(KestBench::Seconds(Clock::now() - start));
    }
    state.SetItemsProcessed(state.iterations() * kPushesPerIteration * kVisibleRows);
}

BENCHMARK(BM_PagePush)->Arg(200)->Arg(20000)->UseManualTime();
BENCHMARK(BM_PlainPush)->Arg(200)->Arg(20000)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    QuoteCenterTest::QuoteApiLoopback::Instance();
    const int result = KestBench::RunRatio(
        argc, argv, "BM_PagePush", "BM_PlainPush", [](const std::string& rows, double subject, double reference) {
            std::printf("%s rows: page %.0f row pushes/s, bare table %.0f row pushes/s, cost ratio %.2f (target <= 1.5)\n",
                        rows.c_str(), subject, reference, reference / subject);
        });
    plains.clear();
    pages.clear();
    return result;
}
