// The IPO form's calculation over offer and account texts as a server could send them.
// The input's lines are the buying power, the cash, the charge, the loan charge, the
// financing ratio, the interest rate and days, the currency, then one "quantity amount"
// choice per line up to a line "--"; the bytes after it press the method radios, the ratio
// buttons and choose quantities. Nothing may crash, and no shown amount may read "nan" or
// "inf".
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CRspIPOLists.h"
#include "CRspPortfolIO.h"
#include "CSubscriptionDetailWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    static int argc = 1;
    static char name[] = "subscribe_calculation_fuzzer";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const int split = input.indexOf("\n--\n");
    const QList<QByteArray> lines = (split < 0 ? input : input.left(split)).split('\n');
    const QByteArray actions = split < 0 ? QByteArray() : input.mid(split + 4);
    const auto line = [&](int i) { return i < lines.size() ? lines[i].toStdString() : std::string(); };

    auto& registry = CHttpTradeCenter::GetInstance()->m_component;
    const auto portfolio = registry->GetResponse<CRspPortfolIO>().lock();
    const auto offers = registry->GetResponse<CRspIPOLists>().lock();
    if (!portfolio || !offers)
        abort();
    portfolio->avail_pp = line(0);
    portfolio->total_avail_cash = line(1);
    CRspIPOLists::StElement offer;
    offer.product_code = "02150";
    offer.exchange_code = "HKEX";
    offer.charge = line(2);
    offer.loan_charge = line(3);
    offer.max_margin_ratio = line(4);
    offer.interest_rate = line(5);
    offer.interest_day = line(6);
    offer.ccy = line(7);
    for (int i = 8; i < lines.size() && offer.qty_list.size() < 20; ++i) {
        const QList<QByteArray> parts = lines[i].split(' ');
        offer.qty_list.push_back({std::string(), parts.value(0).toStdString(), parts.value(1).toStdString()});
    }
    offers->list.clear();
    offers->list.emplace("02150HKEX", offer);

    CSubscriptionDetailWindow form;
    form.SetSubscribeInfo("02150", "HKEX");
    const auto radios = form.findChildren<QRadioButton*>();
    const auto buttons = form.findChildren<QPushButton*>();
    for (const char action : actions.left(64)) {
        const auto byte = static_cast<unsigned char>(action);
        if (byte < 2)
            radios.value(byte)->click();
        else if (byte < 6)
            buttons.value(byte - 2)->click();
        else
            form.UpdateCalculation(1.0, byte == 0xFF ? INT_MAX : int(byte) - 6);
    }
    // The amounts; the ratio caption shows the server's text as sent.
    for (const QLabel* label : form.findChildren<QLabel*>(QStringLiteral("valueLbe"))) {
        const QString text = label->text().toLower();
        if (text.contains(QLatin1String("nan")) || text.contains(QLatin1String("inf")))
            abort();
    }
    return 0;
}
