/*
 * Keeps the table of exchange codes and their Chinese display names, which the result list looks
 * up for its last column.
 */
#include "SearchResult.h"

namespace {

const std::map<QString, QString> kMarketNames = {
    {QStringLiteral("HKEX"), QStringLiteral("港股")},
    {QStringLiteral("US"), QStringLiteral("美股")},
    {QStringLiteral("SHA"), QStringLiteral("上海")},
    {QStringLiteral("SZA"), QStringLiteral("深圳")},
};

} // namespace

// The map has static storage, so callers may hold the reference without copying it.
const std::map<QString, QString>& SearchMarketNames()
{
    return kMarketNames;
}
