#pragma once

#include "CGlobalVar.h"
#include "CNaviTreeView.h"
#include "CTradeIocMgr.h"
#include "CTradeMainWindow.h"
#include "FrameTestSupport.h"
#include "TradeBackEnd.h"
#include "TradeMenu.h"

#include <QList>
#include <QPointer>
#include <QStandardItemModel>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace TradeWindowTest {

// Logs the user in with one account of that kind and starts with an empty analytics
// queue and a tradable instrument shown.
inline void StartAs(int kind)
{
    WidgetTrade::TradeBackEnd::Get().StartTest(WidgetTrade::Account(kind, "tok"));
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")));
    WidgetTest::TakeAnalyticsEvents();
}

// The account kind whose free page slots get probe pages.
constexpr int kProbeKind = 1;

// Every probe page made so far, by the registry, for any window.
inline QList<QPointer<QWidget>>& ProbePages()
{
    static QList<QPointer<QWidget>> pages;
    return pages;
}

// Registers, once per process, a probe page named "probe_<page>" for every entry of the
// probe kind's menu that has no row in the page registry, except the last such entry,
// which stays without a page. Returns the entries that got a probe.
inline const std::vector<ESubMenu>& RegisterProbePages()
{
    static const std::vector<ESubMenu> probed = [] {
        std::set<int> rows;
        for (const IocRow& row : CTradeIocMgr::Rows())
            if (row.kind == kProbeKind)
                rows.insert(row.slot);
        std::vector<ESubMenu> free;
        for (const auto& group : TradeMenuOf(kProbeKind))
            for (const ESubMenu page : group.second)
                if (!rows.count(page))
                    free.push_back(page);
        if (!free.empty())
            free.pop_back();
        for (const ESubMenu page : free) {
            CTradeIocMgr::GetInstance()->Register<QWidget>(
                page, CTradeIocMgr::KeyOf(kProbeKind), std::function<QWidget*()>([page] {
                    auto* widget = new QWidget;
                    widget->setObjectName(QStringLiteral("probe_%1").arg(page));
                    ProbePages() << widget;
                    return widget;
                }));
        }
        return free;
    }();
    return probed;
}

// The tree of the navigation as texts: each group's caption followed by its pages'.
inline std::vector<std::pair<QString, QStringList>> MenuTexts(CTradeMainWindow& window)
{
    std::vector<std::pair<QString, QStringList>> texts;
    auto* tree = window.findChild<CNaviTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return texts;
    auto* model = qobject_cast<QStandardItemModel*>(tree->model());
    for (int group = 0; model && group < model->rowCount(); ++group) {
        QStandardItem* item = model->item(group);
        QStringList pages;
        for (int page = 0; page < item->rowCount(); ++page)
            pages << item->child(page)->text();
        texts.emplace_back(item->text(), pages);
    }
    return texts;
}

inline QModelIndex EntryIndex(CNaviTreeView* tree, int groupRow, int pageRow = -1)
{
    const QModelIndex group = tree->model()->index(groupRow, 0);
    return pageRow < 0 ? group : tree->model()->index(pageRow, 0, group);
}

// A user's click on a row of the tree.
inline void ClickRow(CNaviTreeView* tree, const QModelIndex& index)
{
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
}

} // namespace TradeWindowTest
