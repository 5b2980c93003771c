#include "UpdateInfoReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVector>

#include <algorithm>

namespace {

void TakeText(const QJsonObject& object, const char* key, QString& field)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        field = value.toString();
}

bool IsDecimalDigits(const QString& text)
{
    return !text.isEmpty()
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

void TakePatch(const QJsonObject& element, TPatchInfo& patch)
{
    patch.type = element.value(QLatin1String("type")).toString();
    TakeText(element, "url", patch.url);
    TakeText(element, "hashfunc", patch.hashfunc);
    TakeText(element, "hashvalue", patch.hashvalue);
    const QJsonValue size = element.value(QLatin1String("size"));
    if (size.isString() && IsDecimalDigits(size.toString()))
        patch.size = size.toString();
}

// The number the piece starts with: an optional sign and ASCII digits, 0 without any.
// Values saturate; only their comparison with 0, 1 and 8 matters.
qint64 LeadingNumber(const QString& piece)
{
    constexpr qint64 kCap = Q_INT64_C(1000000000000);
    int i = 0;
    bool negative = false;
    if (i < piece.size() && (piece.at(i) == QLatin1Char('+') || piece.at(i) == QLatin1Char('-'))) {
        negative = piece.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < piece.size() && piece.at(i) >= QLatin1Char('0') && piece.at(i) <= QLatin1Char('9'); ++i)
        value = std::min(kCap, value * 10 + (piece.at(i).unicode() - '0'));
    return negative ? -value : value;
}

} // namespace

bool UpdateInfoReader::Merge(const QByteArray& json, TUpdateInfo& info)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return false;
    if (!document.isObject())
        return true;

    const QJsonObject root = document.object();
    TakeText(root, "Type", info.Type);
    TakeText(root, "UpdateType", info.UpdateType);
    TakeText(root, "Version", info.Version);
    TakeText(root, "desc", info.desc);
    TakeText(root, "Detailsurl", info.Detailsurl);

    const QJsonArray patches = root.value(QLatin1String("patch")).toArray();
    for (const QJsonValue& value : patches) {
        const QJsonObject element = value.toObject();
        const QJsonValue type = element.value(QLatin1String("type"));
        if (!type.isString())
            continue;
        if (type.toString().compare(QLatin1String("complete"), Qt::CaseInsensitive) == 0)
            TakePatch(element, info.completePatch);
        else if (type.toString().compare(QLatin1String("partial"), Qt::CaseInsensitive) == 0)
            TakePatch(element, info.partialPatch);
    }
    return true;
}

bool UpdateInfoReader::PassesVersionGate(const QString& version)
{
    const QStringList pieces = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const int n = pieces.size();
    if (n < 3)
        return false;
    qint64 numbers[4] = {};
    for (int i = 0; i < std::min(n, 4); ++i)
        numbers[i] = LeadingNumber(pieces.at(i));
    const auto [a, b, c, d] = numbers;

    // Versions below 1.0.0 are never offered, nor is 1.0.0.8.
    if (a != 1)
        return a > 1;
    if (b != 0)
        return b > 0;
    if (c != 0)
        return c > 0;
    return n == 3 || d != 8;
}
