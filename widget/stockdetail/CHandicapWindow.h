#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class CFundamentalInfoWnd;
class CBasicInfoWnd;
class CConstituentStockWnd;
class CContractInfoWnd;
class CHandicapDataHandler;
class CHandicapTabBar;
class CHandicapWebView;
class CLevelOneWnd;
class COrderTickWindow;
class CQuoteNoticeWnd;
class QVBoxLayout;

// The main window's right column: what the shown instrument is doing. From the top: the
// stock header, the fundamentals, the notice bar, one content area and the tabs that choose
// it (order book with ticks, web pages, contract). The data handler carries the shared
// handicap object's quotes into the tables; the panel subscribes nothing itself.
class KESTWIDGET_EXPORT CHandicapWindow : public QWidget, public CBaseLayout<EHandicapLayout, 6>
{
    Q_OBJECT

public:
    explicit CHandicapWindow(QWidget* parent = nullptr);
    ~CHandicapWindow() override;

    // Whether the order book with ticks applies: not for a level-one user's Hong Kong
    // instrument, nor for types 0 and 6.
    bool IsShowOrderTick() const;

    int InstrumentType() const { return m_type; }
    CHandicapTabBar* TabBar() const { return m_tabBar; }
    COrderTickWindow* OrderTickWindow() const { return m_orderTick; }
    CLevelOneWnd* LevelOneWindow() const { return m_levelOne; }
    CFundamentalInfoWnd* FundamentalWindow() const { return m_fundamental; }
    CHandicapDataHandler* DataHandler() const { return m_handler; }
    CBasicInfoWnd* Header() const { return m_header; }
    CQuoteNoticeWnd* NoticeWindow() const { return m_notice; }
    CConstituentStockWnd* ConstituentWindow() const { return m_constituents; }
    CContractInfoWnd* ContractWindow() const { return m_contract; }
    // Null until a web tab had an address to show.
    CHandicapWebView* WebView() const { return m_webView; }
    using CBaseLayout::GetCustomWidget;
    using CBaseLayout::getWidget;

signals:
    void SigWebRefresh();

public slots:
    void SltUpdateInstrumentType(int type);
    void SltRefresh(int id);
    void SltSwitchMultiFuncInfo(int id);
    void SltSwitchOrderTick();

private:
    void reLayout() override;
    void SendClick(int tab);

    QVBoxLayout* m_mainLayout = nullptr;
    int m_type = 1;
    CHandicapDataHandler* m_handler = nullptr;
    CHandicapTabBar* m_tabBar = nullptr;
    CLevelOneWnd* m_levelOne = nullptr;
    COrderTickWindow* m_orderTick = nullptr;
    CBasicInfoWnd* m_header = nullptr;
    CFundamentalInfoWnd* m_fundamental = nullptr;
    CQuoteNoticeWnd* m_notice = nullptr;
    CConstituentStockWnd* m_constituents = nullptr;
    CContractInfoWnd* m_contract = nullptr;
    CHandicapWebView* m_webView = nullptr;
    // Shown by the web tabs while there is no page address.
    QWidget* m_noPage = nullptr;
};
