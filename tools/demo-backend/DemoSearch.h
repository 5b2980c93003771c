#pragma once

#include "DemoData.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace KestDemo {

// The quote back end's search over the instruments of instruments.json: a keyword finds an
// instrument by its code, its name or the pinyin initials of its name (letters in any
// case). Exact codes come first, then codes that begin with the keyword, then the rest in
// file order. Indices only when the form's "enable_index" is "1"; sectors never.
class DemoSearch
{
public:
    static constexpr const char* kRoute = "POST /quote/search";
    static constexpr int kMaxResults = 20;

    explicit DemoSearch(const QList<Instrument>& instruments);

    // The reply to a form with "keyword" and "enable_index".
    QByteArray Reply(const QMap<QString, QString>& form) const;

private:
    const QList<Instrument> m_instruments;
};

} // namespace KestDemo
