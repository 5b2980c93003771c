#pragma once

#include "CBaseRecordDelegate.h"

// The painters of the record tables, one per model (TradeModes.h). Each draws text cells in
// "#F7FBFF" (the ST today's-orders painter in the style's table font colour) and its
// picture cells as described at its class; n is the column count.

// New-share offers: n-2 the subscribe button when the text is "1", kApplied greyed, nothing
// for any other text; 5 the closing date in three pieces around "余", the remaining days in
// red.
class KESTWIDGET_EXPORT NewSharesdelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    // The operation of an offer whose application awaits its allotment.
    static constexpr const char* kApplied = "已认购";

    explicit NewSharesdelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Subscription records: n-3 the view button (disabled for "3"), n-2 the revoke button
// (disabled for "N"), 8 the allotment result, "中签…" in "#FFCE00".
class KESTWIDGET_EXPORT RecordModedelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    explicit RecordModedelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Revoked subscriptions: text only.
class KESTWIDGET_EXPORT RevokeModedelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    explicit RevokeModedelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Deals and history: 0 the market badge.
class KESTWIDGET_EXPORT OrderModedelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    explicit OrderModedelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Deals and history of the ST account: 0 the market badge, 1 the CFD badge.
class KESTWIDGET_EXPORT OrderModeSTdelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    explicit OrderModeSTdelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Today's orders: 0 the market badge, n-2 the recall button (enabled for "1").
class KESTWIDGET_EXPORT ModedelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    explicit ModedelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Today's orders of the ST account: 0 "market,link" the badge with the connector of linked
// orders (link 0 down, 1 up, other none; without "," or a number it is 2), 1 the CFD badge, 5
// "price,trigger" on one line or, with a trigger, two ("触发价：…" below), n-2 the recall
// button.
class KESTWIDGET_EXPORT ModeSTdelegateData : public CBaseRecordDelegate
{
    Q_OBJECT
public:
    static constexpr int kBadgeInset = 12;

    explicit ModeSTdelegateData(int columns, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
