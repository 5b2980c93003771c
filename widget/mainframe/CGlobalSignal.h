#pragma once

#include "CNonCopyable.h"
#include "GlobalSignalTypes.h"
#include "kestwidget_export.h"

#include <QObject>
#include <QString>

// The process's in-process signal hub: windows of the GUI that do not know each other
// (the quote side's stock page, charts, lists and price alerts; the trade side's pages,
// order entry and fast-trade panel) exchange events through its signals. It also holds
// the multi-chart view's content type and the fast-trade-request flag.
//
// Receivers connect by signature text ("2Signal_TradeOrderPrice(QString)"), so the
// signals keep their names and argument types exactly, in this order. GUI thread only.
class KESTWIDGET_EXPORT CGlobalSignal : public QObject, public CNonCopyable
{
    Q_OBJECT

public:
    // Created on the first call, without parent, on the application's thread; never
    // destroyed.
    static CGlobalSignal* GetInstance();

    // The multi-chart view's content type (2 until set); setting it emits nothing.
    EMultiContentType GetMultiContentType() const;
    void SetMultiContentType(EMultiContentType type);

    // Set by the stock page's header just before it asks for the fast-trade panel; read
    // and cleared by the main window's trade entry.
    bool IsFastTradeReq() const;
    void SetIsFastTradeReq(bool fastTradeReq);

    // Emits Signal_SwitchMultiColumn(type, 0, 0); the stored content type stays.
    void SwitchMultiColumn(EMultiContentType type);

signals:
    void Signal_FastTrade();
    void Signal_FastTradeOrderAdd();
    void Signal_IsTradable(bool tradable);
    void Signal_QueryIsTradable();
    void Signal_ReqTradeInfo();
    void Signal_TradeOrderPrice(const QString& price);
    void Signal_TradeOrderVolume(const QString& volume);
    void Signal_TradeOperationResize();
    void Signal_ResizeFastTrade(int height);
    void Signal_TradePositionInfo(const instrument_key& key, const PostionInfo& position);
    void Signal_TradeStopPlOrderAdd();
    void Signal_TradeGTCNoRemind(bool noRemind);
    void Signal_TradeGTCCancel();
    void Signal_OrderAddTip();
    void Signal_PortfolIOSymbolST();
    void Signal_ChangeTradeMenu(ESubMenu menu);
    void Signal_ChangeOptinal(bool added);
    void Signal_ChangeTradeOrders(ETradeOrders orders);
    void Signal_ListTotal(EFastTradeSwitchTab tab, int count);
    void Signal_SwitchMultiColumn(EMultiContentType contentType, EColumnPeriodType columnPeriodType,
                                  EMultiColumnType columnType);
    void Signal_AddWarning(PriceWarningInfo warning);
    void Signal_WarningFeedback(double status, QString message);
    void Signal_WarningRefresh();
    void Signal_ChangeMinuteType(VornQtBridgeMinuteType type, instrument_key key);
    void Signal_ChangeRights();

private:
    CGlobalSignal();
    ~CGlobalSignal() override;

    EMultiContentType m_multiContentType = MultiContent_None;
    bool m_bFastTradeReq = false;
};
