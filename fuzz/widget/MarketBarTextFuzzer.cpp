// Texts of a side-bar row as the quote and list servers send them: each line of the input is
// a name, code, price, change and percent, separated by tabs, shown in a row of some width.
// Whatever they hold, the name shown is the whole name or a cut of it that fits before the
// price, and the full name is then offered as the row's tip.
#include "MarketBarItemButton.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    static int argc = 1;
    static char name[] = "market_bar_text_fuzzer";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, as the application of a fuzzing run does.
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QLatin1Char('\n')).mid(0, 8);
    MarketBarItemButton row(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")), Market::HK_MAIN_BOARD);
    int width = 120;
    for (const QString& line : lines) {
        QStringList parts = line.split(QLatin1Char('\t'));
        while (parts.size() < 5)
            parts << QLatin1String("");
        const auto part = [&parts](int k) { return parts[k]; };
        row.resize(width, 60);
        width = 60 + (width * 7 + line.size()) % 300;
        row.setName(part(0));
        row.setCode(part(1));
        row.setPrice(part(2), Qt::red);
        row.setChange(part(3), part(4), Qt::green);
        row.setDelay(line.size() % 2 == 0);
        const auto* name = row.findChild<QLabel*>(QStringLiteral("label_name"));
        if (!name)
            std::abort();
        // Shown whole, or cut and then named whole in the tip.
        if (name->text() != part(0) && name->toolTip() != part(0))
            std::abort();
    }
    return 0;
}
