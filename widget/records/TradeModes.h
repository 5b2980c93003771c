#pragma once

#include "CBaseTradeMode.h"

// The models of the record tables, one per table kind; they differ in how they align
// columns and show empty cells (see each class). n is the column count.

// The new-share offer list: left n-2 and 1, right 2-4; empty "----", last column blank.
class KESTWIDGET_EXPORT NewSharesMode : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit NewSharesMode(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};

// The subscription records: left n-2, n-3 and 1, right 2-4, 6, 7; empty "----", last
// column blank.
class KESTWIDGET_EXPORT RecordMode : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit RecordMode(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};

// The revoked subscriptions: left n-1 and 1, right 2-4; empty "----" everywhere.
class KESTWIDGET_EXPORT RevokeMode : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit RevokeMode(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};

// Deals and history records: left n-1, 1, 2, 6, right 3, 4; empty "----" everywhere.
class KESTWIDGET_EXPORT OrderMode : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit OrderMode(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};

// OrderMode of the ST account, with the asset type in column 1: left n-1, 2, 3, 7,
// right 4, 5; empty "----" everywhere.
class KESTWIDGET_EXPORT OrderModeST : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit OrderModeST(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};

// Today's orders: left n-2, 1, 2, 6, right 3, 4; empty "----", last column blank.
class KESTWIDGET_EXPORT TodayEntrustMode : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit TodayEntrustMode(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};

// Today's orders of the ST account: left n-2, 2, 3, 7, right 4, 5; empty cells and the
// last column blank.
class KESTWIDGET_EXPORT TodayEntrustModeST : public CBaseTradeMode
{
    Q_OBJECT
public:
    explicit TodayEntrustModeST(QObject* parent = nullptr);
    QVariant cellText(int row, int column) const override;
    int Alignment(int column) const override;
};
