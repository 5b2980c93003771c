#pragma once

#include "CBaseTabBar.h"
#include "kestwidget_export.h"

#include <QList>
#include <QMap>
#include <QString>

class QAbstractButton;

// The handicap panel's tabs: "盘口", "分析", "财务", "简况" and "合约资料", of which an
// instrument type shows some or none.
class KESTWIDGET_EXPORT CHandicapTabBar : public CBaseTabBar
{
    Q_OBJECT

public:
    static const QMap<int, QString>& Captions();
    // The tabs an instrument type shows; empty: the panel shows no tab bar.
    static QList<int> TabsOf(int type);

    explicit CHandicapTabBar(QWidget* parent = nullptr);

    QAbstractButton* Tab(int id) const;
    int CurrentTab() const { return m_currentId; }
    // Makes the tab current without telling anyone.
    void SelectQuietly(int id);
    void ShowOnly(const QList<int>& ids);
};
