#pragma once

#include "kestplugin_export.h"

#include <QString>

#include <map>

// One instrument of a search reply.
struct SearchResult
{
    QString symbol; // the instrument code
    QString name;
    QString exchange;
    QString market;
};

// Display names of the exchange codes in the result list: HKEX 港股, US 美股, SHA 上海,
// SZA 深圳.
KESTPLUGIN_EXPORT const std::map<QString, QString>& SearchMarketNames();
