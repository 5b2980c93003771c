// Public-IP lookup answers: any bytes give an address, the empty text or "0.0.0.0",
// never a crash and never other text.
#include "CPCSystemInfo.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const std::string address = CPCSystemInfo::ParsePublicIpReply(reply);
    if (!address.empty() && QHostAddress(QString::fromStdString(address)).isNull())
        std::abort();
    return 0;
}
