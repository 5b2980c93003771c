#pragma once

#include "CBaseRecordDelegate.h"

// The painters of the fast-trade window's today's orders: every cell split at "," into
// the parts the row builder packed (CBaseDataManage::BuildFastTodayList) and drawn on two
// lines of a 40-pixel row.
//   0 "market,link,asset type": the market badge, the CFD badge below it for "CfdOnStock";
//   1, 3, 4: part 0 above, part 1 below;
//   2 "price,stop-loss,filled price": the price, "price(stop-loss)" when there is one,
//     above and the filled price below;
//   5 the cancel button, enabled for "1"; 6 the details button; 7 the text on one line.
// Pictures come from the skin, read once per path.
class KESTWIDGET_EXPORT FastModeWolrddelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    static constexpr int kBadgeInset = 12;
    static constexpr int kBadgeTop = 5;

    explicit FastModeWolrddelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Column 0; the rectangle of the market badge (empty without one).
    virtual QRect PaintBadges(QPainter* painter, const QRect& cell, const QStringList& parts) const;
};

// The ST account's painter: as above, and in column 0 the connector of linked orders
// (part 1: 0 reaches down to its partner, 1 up, 2 or no number draws none).
class KESTWIDGET_EXPORT FastModeSTdelegateData : public FastModeWolrddelegateData
{
    Q_OBJECT
public:
    explicit FastModeSTdelegateData(int columns, QObject* parent = nullptr);

protected:
    QRect PaintBadges(QPainter* painter, const QRect& cell, const QStringList& parts) const override;
};
