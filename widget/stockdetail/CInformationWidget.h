#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QString>
#include <QWidget>

class CBaseTabBar;
class CFastTradeWnd;
class CStockDetailWebView;
class FuComexList;
class QVBoxLayout;

// The tabs under the stock page's chart: news and notices of a stock, the related
// contracts of a future, and fast trade while the user may trade. Which tabs show
// follows the shown instrument's market, the trade login and tradability; the chosen
// tab survives instrument changes while it stays shown. While the block is visible an
// instrument change updates the tabs as a page step does.
class KESTWIDGET_EXPORT CInformationWidget : public QWidget, public CBaseLayout<EInformationLayout, 2>
{
    Q_OBJECT

public:
    enum Tab { TabNews = 0, TabNotices = 1, TabRelatedContracts = 2, TabFastTrade = 3 };
    // The height the block asks of the stock page for the news, notices and contracts.
    static constexpr int kTabsHeight = 174;
    static constexpr int kTitleHeight = 24;

    // Tab id → caption; also the page names of the news analytics.
    static const QMap<int, QString>& Tabs();

    explicit CInformationWidget(QWidget* parent = nullptr);
    ~CInformationWidget() override;

    CBaseTabBar* TabBar() const { return m_tabBar; }
    // Null until a news or notice page had an address to show.
    CStockDetailWebView* WebView() const { return m_webView; }
    FuComexList* RelatedContracts() const { return m_fuComex; }
    // Null until the fast-trade tab first showed.
    CFastTradeWnd* FastTradePanel() const { return m_fastTrade; }
    QString MarketCode() const { return m_marketCode; }
    using CBaseLayout::GetCustomWidget;
    using CBaseLayout::getWidget;

public slots:
    void UpdateTabs(bool tradable);
    void SltSwitchInfoTab(int id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reLayout() override;
    void SltChangeInstrument(const instrument_key& key);
    void EnsureFastTrade();

    QVBoxLayout* m_layout = nullptr;
    CBaseTabBar* m_tabBar = nullptr;
    CStockDetailWebView* m_webView = nullptr;
    // Shown by the page tabs while there is no page address.
    QWidget* m_noPage = nullptr;
    // A page tab was chosen while the block was hidden: its page loads once it shows.
    bool m_loadOnShow = false;
    QString m_marketCode;
    FuComexList* m_fuComex = nullptr;
    CFastTradeWnd* m_fastTrade = nullptr;
};
