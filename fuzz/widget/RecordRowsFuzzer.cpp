// Rows of a record table as a server's texts could make them: each line of the input is a
// row, its cells separated by tabs, in any number. Every model answers every cell of every
// row, and every painter paints them, in every state, into a picture: nothing may read past
// a row's end or stop on a text it does not expect.
#include "CStyleSheet.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    static int argc = 1;
    static char name[] = "record_rows_fuzzer";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, as the application of a fuzzing run does.
    new QApplication(argc, argv);
    // The skin's pictures and colours, so that picture cells draw.
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    return 0;
}

namespace {

struct Table
{
    int columns;
    std::function<CBaseTradeMode*()> model;
    std::function<CBaseRecordDelegate*(int)> painter;
};

template <class Model, class Painter>
Table Make(int columns)
{
    return {columns, [] { return new Model; }, [](int n) { return new Painter(n); }};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QLatin1Char('\n')).mid(0, 16);
    QVector<QStringList> rows;
    for (const QString& line : lines)
        rows << line.split(QLatin1Char('\t')).mid(0, 16);

    static const Table tables[] = {
        Make<NewSharesMode, NewSharesdelegateData>(10),   Make<RecordMode, RecordModedelegateData>(12),
        Make<RevokeMode, RevokeModedelegateData>(7),      Make<OrderMode, OrderModedelegateData>(8),
        Make<OrderModeST, OrderModeSTdelegateData>(9),    Make<TodayEntrustMode, ModedelegateData>(10),
        Make<TodayEntrustModeST, ModeSTdelegateData>(12),
    };
    const QStyle::State states[] = {QStyle::State_Enabled, QStyle::State_MouseOver | QStyle::State_Selected,
                                    QStyle::State_HasFocus};
    QImage image(48, 40, QImage::Format_ARGB32);
    for (const Table& table : tables) {
        std::unique_ptr<CBaseTradeMode> model(table.model());
        std::unique_ptr<CBaseRecordDelegate> painter(table.painter(table.columns));
        QStringList headers;
        for (int i = 0; i < table.columns; ++i)
            headers << QString::number(i);
        model->SetHeaders(headers);
        model->SetRowData(rows);
        painter->SetHoverRow(0);
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QVariant text = model->data(index);
                if (!text.isValid() || text.toString().size() > rows[row].value(column).size() + 4)
                    std::abort();
                const int alignment = model->data(index, Qt::TextAlignmentRole).toInt();
                if (alignment != 129 && alignment != 130 && alignment != 132)
                    std::abort();
                QPainter on(&image);
                QStyleOptionViewItem option;
                option.rect = image.rect();
                option.state = states[(row + column) % 3];
                painter->paint(&on, option, index);
            }
        }
    }
    return 0;
}
