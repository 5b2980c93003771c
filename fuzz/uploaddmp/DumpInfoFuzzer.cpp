// Reads arbitrary bytes as the uploader's input file. Whatever the bytes, the path keeps
// no trailing line break, and the name is exactly the text behind the path's last "/".
#include "DumpInfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DumpInfo info = DumpInfo::FromContent(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QString& path = info.localPath;
    if (!path.isEmpty() && (path.endsWith(QLatin1Char('\n')) || path.endsWith(QLatin1Char('\r'))))
        std::abort();
    if (info.hasSeparator) {
        if (info.fileName.contains(QLatin1Char('/')) || !path.endsWith(QLatin1Char('/') + info.fileName))
            std::abort();
    } else if (path.contains(QLatin1Char('/')) || !info.fileName.isEmpty()) {
        std::abort();
    }
    return 0;
}
