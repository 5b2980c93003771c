// Page-script commands: any text must parse to a command or to nothing, and a bridge
// that serves no page must never act on it.
#include "CWebCommand.h"
#include "CWebConnct.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Fail()
{
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The bridge logs every command; the fuzzer's output stays readable without it.
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const CWebCommand command = CWebCommand::Parse(text);
    if (command.complete) {
        switch (command.type) {
        case CWebCommand::OpenUrl:
        case CWebCommand::OpenPdf:
        case CWebCommand::LoginResult:
        case CWebCommand::BullListManQuote:
        case CWebCommand::BullListManAddOrder:
            break;
        default:
            Fail();
        }
    }
    // Parsing is a function of the text alone.
    const CWebCommand again = CWebCommand::Parse(text);
    if (again.type != command.type || again.complete != command.complete || again.url != command.url
        || again.loginResult != command.loginResult || again.market != command.market
        || again.symbol != command.symbol || again.futureType != command.futureType)
        Fail();

    CWebConnct bridge;
    int emitted = 0;
    QObject::connect(&bridge, &CWebConnct::Signal_Url_Change, [&] { ++emitted; });
    QObject::connect(&bridge, &CWebConnct::Signal_Open_Pdf_File, [&] { ++emitted; });
    QObject::connect(&bridge, &CWebConnct::Signal_Login_Result, [&] { ++emitted; });
    QObject::connect(&bridge, &CWebConnct::Signal_BullListManQuote, [&] { ++emitted; });
    QObject::connect(&bridge, &CWebConnct::Signal_BullListManAddOrder, [&] { ++emitted; });
    bridge.callback(text);
    if (emitted != 0)
        Fail();
    return 0;
}
