#pragma once

#include <cstdio>

namespace Tavrel::DataModule::Common {

// Decoding failures are reported as one fixed line on the standard output.
inline void WriteConsoleLine(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
}

} // namespace Tavrel::DataModule::Common
