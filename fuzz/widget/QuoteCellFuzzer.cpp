// Quote texts as the servers' values reach a list: each line of the input is an instrument
// code and the volume and price texts of its row in a futures list. Whatever the texts, every
// row stays findable by its key, and a sort by either column orders the rows by the numbers
// their cells keep.
#include "CMarketListModel.h"
#include "QuoteColumnTable.h"
#include "QuoteItem.h"
#include "QuoteShowInfo.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    static int argc = 1;
    static char name[] = "quote_cell_fuzzer";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, as the application of a fuzzing run does.
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QLatin1Char('\n')).mid(0, 64);
    CMarketListModel model(Market::HSI_CONTRACTS);
    const QVector<int> kinds = MarketColumnLists.value(Market::HSI_CONTRACTS);
    for (const QString& line : lines) {
        const instrument_key key(QStringLiteral("HKEX"), line);
        QList<QStandardItem*> cells;
        for (int kind : kinds) {
            auto* cell = new QuoteItem;
            model.InitItem(cell, kind, key);
            cells << cell;
        }
        model.appendRow(cells);
        tagQuoteShowInfo info;
        info.text = line;
        info.colorIndex = int(line.size() % 4);
        model.UpdateItem(key, FIELD_VOLUME, info);
        model.UpdateItem(key, FIELD_LAST_PRICE, info);
    }

    const auto check = [&] {
        for (int row = 0; row < model.rowCount(); ++row) {
            instrument_key key;
            if (!model.GetKeyByRow(row, key))
                std::abort();
            const int found = model.RowOfKey(key);
            if (found < 0 || found > row || model.item(found, 0)->text() != model.item(row, 0)->text())
                std::abort();
        }
    };
    check();
    for (int kind : {FIELD_VOLUME, FIELD_LAST_PRICE}) {
        const int column = model.ColumnOf(kind);
        model.sort(column, Qt::AscendingOrder);
        for (int row = 1; row < model.rowCount(); ++row)
            if (model.item(row - 1, column)->data(QuoteItem::NumberRole).toDouble()
                > model.item(row, column)->data(QuoteItem::NumberRole).toDouble())
                std::abort();
        check();
    }
    return 0;
}
