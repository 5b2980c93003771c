// update.json bytes: merge them into the update information and judge the version they
// offer. Every field must stay what the reader promises, and reading the same answer
// again over its own result must change nothing. An entry's archive check is made only
// from a decimal size and a SHA-2 digest of the right length.
#include "ArchiveCheck.h"
#include "UpdateInfoReader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

bool IsMarkerOrDigits(const QString& size)
{
    if (size == QLatin1String(" "))
        return true;
    if (size.isEmpty())
        return false;
    for (const QChar c : size) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool Same(const TPatchInfo& a, const TPatchInfo& b)
{
    return a.type == b.type && a.url == b.url && a.hashfunc == b.hashfunc && a.hashvalue == b.hashvalue
           && a.size == b.size;
}

bool Same(const TUpdateInfo& a, const TUpdateInfo& b)
{
    return a.Type == b.Type && a.UpdateType == b.UpdateType && a.Version == b.Version && a.desc == b.desc
           && a.Detailsurl == b.Detailsurl && Same(a.completePatch, b.completePatch)
           && Same(a.partialPatch, b.partialPatch);
}

void CheckEntry(const TPatchInfo& entry)
{
    QString problem;
    const std::optional<ArchiveCheck> check = ArchiveCheck::FromEntry(entry, &problem);
    if (!check) {
        if (problem.isEmpty())
            std::abort();
        return;
    }
    const QString name = entry.hashfunc.toLower().remove(QLatin1Char('-'));
    const int digits = name == QLatin1String("sha256") ? 64 : name == QLatin1String("sha384") ? 96
                       : name == QLatin1String("sha512")                                    ? 128
                                                                                             : 0;
    bool sized = false;
    const qint64 size = entry.size.toLongLong(&sized);
    if (digits == 0 || entry.hashvalue.size() != digits || !sized || size != check->Size() || !problem.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const TUpdateInfo fresh;
    TUpdateInfo info;
    const bool read = UpdateInfoReader::Merge(bytes, info);
    if (!read && !Same(info, fresh))
        std::abort();
    if (!IsMarkerOrDigits(info.completePatch.size) || !IsMarkerOrDigits(info.partialPatch.size))
        std::abort();

    TUpdateInfo again = info;
    if (UpdateInfoReader::Merge(bytes, again) != read || !Same(again, info))
        std::abort();

    CheckEntry(info.completePatch);
    CheckEntry(info.partialPatch);

    UpdateInfoReader::PassesVersionGate(info.Version);
    UpdateInfoReader::PassesVersionGate(QString::fromUtf8(bytes));
    return 0;
}
