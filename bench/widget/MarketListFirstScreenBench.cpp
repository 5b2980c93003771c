// The NASDAQ page of 20,000 rows from the click on its tab to its first screen of rows: the
// page (CMarketList, on the quote library's entry object, which holds the list a loopback
// quote server gave it) asks for its list, builds its rows and request objects, runs the
// queued hand-over to the page (first subscription, current row) and paints. The reference,
// in the same run, is a bare QTableView that gets a QStandardItemModel filled with the same
// 20,000 rows of the page's first texts and paints. Argument 0 stops at the first painted
// screen, argument 1 once every row is in (the page builds the rest between events). The
// ratio of the median costs is printed at the end (target for the first screen: at most 1.5,
// and at most 300 ms).
#include "CInstrumentListCenter.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "FrozenTabView.h"
#include "QuoteApiLoopback.h"
#include "QuoteColumnTable.h"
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
#include <memory>

namespace {

constexpr int kRows = 20000;
constexpr int kVisibleRows = 40;
constexpr Market::EMarketType kType = Market::NASDAQ_LIST;

using Clock = KestBench::ThreadCpuClock;

QString Code(int row)
{
    return QStringLiteral("B%1").arg(row, 5, 10, QLatin1Char('0'));
}

void ServeList()
{
    using KestTest::QuoteRequest;
    using KestTest::QuoteTestServer;
    QuoteCenterTest::QuoteApiLoopback::Instance().server().setAnswer(
        vexaproto::Msg_Quotation_ReqInstrumentList, [](const QuoteRequest& r) {
            quote::ResponseInstrumentList body;
            for (int row = 0; row < kRows; ++row)
                body.add_instrumentdata(Code(row).toStdString());
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });
}

QSize PageSize(const FrozenTabView& table)
{
    return QSize(1400, kVisibleRows * table.verticalHeader()->defaultSectionSize()
                           + table.horizontalHeader()->sizeHint().height() + 2);
}

// A page as the centre area holds it before its tab is first clicked: made and shown.
std::unique_ptr<CMarketList> NewPage()
{
    auto page = std::make_unique<CMarketList>(kType);
    page->resize(PageSize(*page->Table()));
    page->show();
    QApplication::processEvents();
    return page;
}

// Gone before the next timed step: the page and the request objects it hands back for
// deletion, and what the loopback server answered meanwhile.
void Dispose(std::unique_ptr<CMarketList> page)
{
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The quote library asks the server once; later pages get the list it keeps.
void LoadListOnce()
{
    if (CInstrumentListCenter::GetInstance()->GetInstrumentListSize(kType) == kRows)
        return;
    ServeList();
    auto page = NewPage();
    page->RequestList();
    if (!QTest::qWaitFor([] { return CInstrumentListCenter::GetInstance()->GetInstrumentListSize(kType) == kRows; },
                         60000)) {
        std::fprintf(stderr, "the %d-row list never came\n", kRows);
        std::exit(1);
    }
    Dispose(std::move(page));
}

void BM_PageFirstScreen(benchmark::State& state)
{
    LoadListOnce();
    const bool wholeList = state.range(0) == 1;
    for (auto _ : state) {
        std::unique_ptr<CMarketList> page = NewPage();
        const auto start = Clock::now();
        page->RequestList();
        // The queued hand-over of the built rows to the page, as the next event loop turn runs it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        page->repaint();
        if (wholeList) {
            while (page->Model()->rowCount() < kRows)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        state.SetIterationTime(KestBench::Seconds(Clock::now() - start));
        if (page->Model()->rowCount() < kVisibleRows || !page->Table()->currentIndex().isValid()) {
            state.SkipWithError("the first screen has no rows or no current row");
            return;
        }
        Dispose(std::move(page));
    }
    state.SetItemsProcessed(state.iterations());
}

// The texts the page's cells start with, by field kind, as a bare table would show them.
QString FirstText(int kind, int row)
{
    switch (kind) {
    case FIELD_KEY: return QStringLiteral("NASDAQ.") + Code(row);
    case FIELD_INSERT_ORDER:
    case FIELD_SERIAL: return QString::number(row + 1);
    case FIELD_CODE: return Code(row);
    case FIELD_MARKET_FLAG:
    case FIELD_DELAY:
    case FIELD_FILLER: return QString();
    default: return QStringLiteral("--");
    }
}

void BM_BareTable(benchmark::State& state)
{
    LoadListOnce();
    const QVector<int> kinds = MarketColumnLists.value(kType);
    auto sizes = NewPage();
    QTableView view;
    view.verticalHeader()->setDefaultSectionSize(sizes->Table()->verticalHeader()->defaultSectionSize());
    view.verticalHeader()->hide();
    view.resize(sizes->size());
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto model = std::make_unique<QStandardItemModel>(kRows, kinds.size());
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kinds.size(); ++column)
                model->setItem(row, column, new QStandardItem(FirstText(kinds[column], row)));
        view.setModel(model.get());
        for (int column = 0; column < kinds.size(); ++column)
            view.setColumnWidth(column, sizes->Table()->columnWidth(column));
        view.repaint();
        state.SetIterationTime(KestBench::Seconds(Clock::now() - start));
        view.setModel(nullptr);
        model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PageFirstScreen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTable)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    KestBench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    QuoteCenterTest::QuoteApiLoopback::Instance();
    return KestBench::RunRatio(
        argc, argv, "BM_PageFirstScreen", "BM_BareTable", [](const std::string& args, double subject, double reference) {
            const bool first = args == "0";
            std::printf("%s of %d rows: page %.1f ms, bare table %.1f ms, cost ratio %.2f%s\n",
                        first ? "first screen" : "whole list", kRows, 1000.0 / subject, 1000.0 / reference,
                        reference / subject, first ? " (target <= 1.5, and <= 300 ms)" : "");
        });
}
