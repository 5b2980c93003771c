// The world-index text of any body, and the number texts of any field: no crash, records
// only from variables that are there, and shown texts that are fixed-point numbers with
// the decimals asked for (0..17) in at most 64 characters.
#include "CRspIndex.h"
#include "FormatIndexValue.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Gives the reply's Parse, the step a transfer's body goes through.
class Fed : public CRspIndex
{
public:
    using CRspIndex::Parse;
};

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckFixed(const std::string& text, int decimals)
{
    const int wanted = std::clamp(decimals, 0, 17);
    Check(!text.empty() && text.size() <= 64);
    std::size_t i = text[0] == '-' ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    Check(i > digits);
    if (wanted == 0) {
        Check(i == text.size());
        return;
    }
    Check(i < text.size() && text[i] == '.');
    Check(text.size() - i - 1 == std::size_t(wanted));
    for (++i; i < text.size(); ++i)
        Check(std::isdigit(static_cast<unsigned char>(text[i])));
}

const Index::IndexType kTypes[] = {Index::DJI, Index::IXIC, Index::INX, Index::HSI, Index::HSCEI, Index::HSCCI};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // Most inputs are no index text, and each says so in the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);

    Fed reply;
    reply.Parse(body, nullptr);
    bool any = false;
    for (const Index::IndexType type : kTypes) {
        if (!reply.HasIndex(type))
            continue;
        any = true;
        const Index::StIndex index = reply.GetIndex(type);
        Check(index.GetUpDown() >= 0 && index.GetUpDown() <= 2);
        for (const int decimals : {-1, 0, 2, 3, 17, 40}) {
            CheckFixed(index.GetLastPrice(decimals), decimals);
            CheckFixed(index.GetChange(decimals), decimals);
            CheckFixed(index.GetChangeRate(decimals), decimals);
        }
    }
    Check(any == (reply.status == 0.0));

    // The same body again changes nothing.
    Fed again(reply);
    again.Parse(body, nullptr);
    for (const Index::IndexType type : kTypes) {
        Check(again.HasIndex(type) == reply.HasIndex(type));
        Check(again.GetIndex(type).lastPrice == reply.GetIndex(type).lastPrice);
    }

    // The first byte as a number of decimals, the rest as a field.
    if (size > 0) {
        const int decimals = static_cast<int8_t>(data[0]);
        CheckFixed(FormatIndexValue(body.substr(1), decimals), decimals);
    }
    return 0;
}
