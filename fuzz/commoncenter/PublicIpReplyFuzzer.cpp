// Public-IP lookup answers: any bytes give an address text or "0.0.0.0", never a crash.
#include "CPCSystemInfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const std::string address = CPCSystemInfo::ParsePublicIpReply(reply);
    (void)address;
    return 0;
}
