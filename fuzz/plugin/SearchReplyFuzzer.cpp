// Search replies: any body must fill the result list from a well-formed list, or else
// leave no rows and say in their place that the search failed, as a failed transfer does.
#include "CFailureText.h"
#include "SearchBox.h"
#include "SearchCompleter.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

SearchBox* g_box = nullptr;
SearchCompleter* g_completer = nullptr;
QTableWidget* g_table = nullptr;
QLabel* g_label = nullptr;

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
    g_label = g_table ? g_table->findChild<QLabel*>(QStringLiteral("SearchEmptyLabel")) : nullptr;
    if (!g_completer || !g_table || !g_label)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* body = reinterpret_cast<const char*>(data);
    std::vector<SearchResult> results;
    const bool parsed = SearchCompleter::ParseReply(body, static_cast<int64_t>(size), results);

    g_completer->SltFinished(0, std::string(), static_cast<int64_t>(size), body);
    if (g_table->rowCount() != (parsed ? static_cast<int>(results.size()) : 0))
        std::abort();
    const bool told = g_label->isVisibleTo(g_table) && !g_label->text().isEmpty();
    if (Rows().size() != g_table->rowCount() * g_table->columnCount() || (g_table->rowCount() == 0 && !told))
        std::abort();
    // A failed transfer leaves no rows of an earlier search and says so.
    g_completer->SltFinished(5, "Connection closed", 0, nullptr);
    if (g_table->rowCount() != 0 || !g_label->isVisibleTo(g_table)
        || g_label->text() != QString::fromStdString(CFailureText::ForTransfer(5)))
        std::abort();
    return 0;
}
