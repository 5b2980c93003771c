#pragma once

// The trade menu: which pages the trade main window of each account kind has, under which
// groups, with which captions. The navigation builds its tree from it and the window
// creates exactly these pages, so it is the one list of trade pages per account kind.

#include "GlobalSignalTypes.h"
#include "kestwidget_export.h"

#include <QString>

#include <map>
#include <vector>

// A menu: group key to the pages under that group, groups in ascending key order.
using TradeMenu = std::map<int, std::vector<ESubMenu>>;

// Page (ESubMenu) to its caption.
extern KESTWIDGET_EXPORT const std::map<int, QString> SubMenuNames;
// Group key to its caption.
extern KESTWIDGET_EXPORT const std::map<int, QString> MenuGroupNames;
// Account kind (EmBroker) to its menu; the standard and global accounts share one.
extern KESTWIDGET_EXPORT const std::map<int, TradeMenu> TradeMenus;

// The menu of an account kind; empty for a kind without one.
KESTWIDGET_EXPORT TradeMenu TradeMenuOf(int kind);
