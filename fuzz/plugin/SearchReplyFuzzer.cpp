// Search replies: any body must fill the result list from a well-formed list or leave
// the list exactly as it was.
#include "SearchBox.h"
#include "SearchCompleter.h"

#include <QApplication>
#include <QTableWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

SearchBox* g_box = nullptr;
SearchCompleter* g_completer = nullptr;
QTableWidget* g_table = nullptr;

QStringList Rows()
{
    QStringList rows;
    for (int row = 0; row < g_table->rowCount(); ++row) {
        for (int column = 0; column < g_table->columnCount(); ++column)
            rows.append(g_table->item(row, column) ? g_table->item(row, column)->text() : QString());
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    static int argc = 1;
    static char name[] = "search_reply_fuzzer";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: destroying it after the exit handlers have begun
    // takes down the GL context the web engine's start-up made.
    new QApplication(argc, argv);
    g_box = new SearchBox;
    g_completer = g_box->findChild<SearchCompleter*>();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("SearchList"))
            g_table = qobject_cast<QTableWidget*>(widget);
    }
    if (!g_completer || !g_table)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* body = reinterpret_cast<const char*>(data);
    const QStringList before = Rows();
    std::vector<SearchResult> results;
    const bool parsed = SearchCompleter::ParseReply(body, static_cast<int64_t>(size), results);

    g_completer->SltFinished(0, std::string(), static_cast<int64_t>(size), body);
    if (!parsed) {
        if (Rows() != before)
            std::abort();
    } else if (g_table->rowCount() != static_cast<int>(results.size())) {
        std::abort();
    }
    // A failed transfer never changes the list.
    const QStringList after = Rows();
    g_completer->SltFinished(5, "Connection closed", 0, nullptr);
    if (Rows() != after)
        std::abort();
    return 0;
}
