#pragma once

#include "CStepManager.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QWidget>

#include <vector>

class CInstrumentListObj;
class CLevelNotice;
class CMainMarketTab;
class CMarketList;
class CMarketWidget;
class CSubMarketTab;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;

// The centre of the main window while the quote lists are shown: a row of main markets,
// under it the sub-markets of the chosen one, the notice of basic-quote users and one page
// of quote lists per sub-market. Showing a sub-market asks its lists for their instruments
// (each list once in its life) and tells the main window whether its handicap area goes
// beside the page: not beside the hot-stock pages (sub-markets 8, 13 and 17), whose
// ranking lists take the whole width. Starts on 自选, or on 精选 while the watch list is
// empty. Built once, with the main window; nothing is rebuilt.
class KESTWIDGET_EXPORT CQuoteCenter : public QWidget
{
    Q_OBJECT
public:
    // One page and its lists in page order.
    struct PageRecord
    {
        CMarketWidget* page = nullptr;
        std::vector<CMarketList*> lists;

        // Asks each list for its instruments; a list sends its request only the first time.
        void RequestLists() const;
    };

    explicit CQuoteCenter(QWidget* parent = nullptr);
    ~CQuoteCenter() override;

    int CurrentSubMarket() const { return m_currentSubMarket; }
    const QMap<int, PageRecord>& Pages() const { return m_pages; }
    CMainMarketTab* MainTab() const { return m_mainTab; }
    CSubMarketTab* SubTab(int mainMarket) const { return m_subTabs.value(mainMarket); }
    CLevelNotice* Notice() const { return m_notice; }

public slots:
    void ChangeMainMarket(int id);
    void ChangeSubMarket(int id);
    void OnStepChange(PageConf conf);

private:
    PageRecord MakePage(int subMarket);
    // Shows the page of the sub-market and sets the handicap area for it.
    void ShowSubMarket(int subMarket);
    void UpdateNotice(int subMarket);
    void SelectMainMarket(int id);
    void ChooseStartTab();

    QVBoxLayout* m_mainLayout;
    QStackedLayout* m_pageStack;
    QStackedWidget* m_subTabStack;
    CMainMarketTab* m_mainTab;
    CLevelNotice* m_notice;
    QMap<int, PageRecord> m_pages;
    QMap<int, CSubMarketTab*> m_subTabs;
    int m_currentSubMarket = -1;
    CInstrumentListObj* m_watchList = nullptr;
};
