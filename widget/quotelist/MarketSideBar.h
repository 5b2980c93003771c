#pragma once

#include "CInstrumentListObj.h"
#include "CStepManager.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTabWidget>
#include <QTimer>

#include <functional>

class MarketBarItemButton;
class MarketBarItemGroup;
class QAbstractButton;
class QButtonGroup;
class QLayout;
class QScrollArea;
class QVBoxLayout;
class QuoteHandler;

// The stock page's left column: the watch list in four market groups and the three
// featured lists, one tab each. Rows follow the shown instrument and make their own the
// shown instrument when clicked; only the rows that can be seen hold live quotes. The
// watch-list groups show the markets' clocks and trading status.
class KESTWIDGET_EXPORT MarketSideBar : public QTabWidget
{
    Q_OBJECT

public:
    static constexpr int kClockMs = 1000;
    // From this row on, a level-one user's Hong Kong featured rows show delayed quotes.
    static constexpr int kFirstDelayedRow = 20;

    explicit MarketSideBar(QWidget* parent = nullptr);
    ~MarketSideBar() override;

    // The clock of the market clocks; the system clock unless replaced.
    void SetClock(std::function<QDateTime()> clock);

    // The rows that show the instrument (exchange and code), in every tab.
    QList<MarketBarItemButton*> rowsOf(const instrument_key& key) const;
    // The rows of a list type in their order: a watch-list group (26 to 29) or a featured list.
    QList<MarketBarItemButton*> rowsOfType(Market::EMarketType type) const;
    MarketBarItemGroup* group(Market::EMarketType type) const;
    QScrollArea* scrollAreaOf(int tab) const;
    QuoteHandler* quoteHandler() const { return m_handler; }

signals:
    void sig_getInsList(Market::EMarketType type);
    void appendItem(instrument_key key, Market::EMarketType type, bool is_end);
    void prependItem(instrument_key key, Market::EMarketType type, bool is_end);
    void removeItem(instrument_key key, Market::EMarketType type);
    void sigUpdateSubscribe();
    void sigSubscribeSet(QSet<instrument_key>& keys, int index);
    void sigUnsubscribeAll();
    void sigUnsubscribeSet(QSet<instrument_key>& keys);
    void sigSubscribe(instrument_key key);
    void sigUnsubscribe(instrument_key key);

public slots:
    void updateItemValue(instrument_key key, QString price, QString change, QString percent, QColor color);
    void updateItemPostValue(instrument_key key, QString price, QString change, QString percent, QColor color);
    void updateItemPreValue(instrument_key key, QString price, QString change, QString percent, QColor color);
    void updateItemName(instrument_key key, QString name, QColor color);
    void updateGroupInfo(Market::EMarketType type, QString status_info);

private slots:
    void GetInstrumentList();
    void changeWidgetTab(int index);
    void updateGroupButtonTime();
    void addItem(instrument_key key, Market::EMarketType type, bool is_end = true);
    void delItem(instrument_key key, Market::EMarketType type);
    void moveItem(instrument_key key, int pos);
    void updateSubscribe();
    void updateCustomSubscribe(int value);
    void updateSpecialSubscribe(int value);
    void updateItemSubscribe(int start, int end, QLayout* layout, QSet<instrument_key>& subscribe_set);
    void ItemToggled(QAbstractButton* button);
    void ChangeInstrument(instrument_key key);
    void SendSensorsData(int index);

    void OnInstrumentUpdate(Market::EMarketType type);
    // A reordered watch list: only a move inside the instrument's own group moves its row.
    void OnIndexChange(const instrument_key& key, Market::EMarketType type, int index);
    void OnAddOptional(const instrument_key& key);
    void OnDelOptional(const instrument_key& key);
    void OnMarketChange(EMarkeType market);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct ListEntry
    {
        QVBoxLayout* layout = nullptr;
        MarketBarItemGroup* group = nullptr;
        QButtonGroup* buttons = nullptr;
    };

    void BuildTabs();
    // A new row of the list type, at its end or at its top.
    MarketBarItemButton* MakeRow(const instrument_key& key, Market::EMarketType type, bool atEnd);
    // Takes exactly this row out of its list and destroys it.
    void RemoveRow(MarketBarItemButton* row);
    void AddGroup(Market::EMarketType type, const QString& name, const QString& market);
    // Applies the pre-market (0) or after-hours (1) values to the rows of a US instrument.
    void UpdatePhaseValue(const instrument_key& key, QString price, QString change, QString percent, QColor color,
                          int phase);
    // The first row of the key in a list type, or null.
    MarketBarItemButton* RowOf(const instrument_key& key, Market::EMarketType type) const;
    void UpdateDelayMarks(Market::EMarketType type);
    QRect ViewportRect(int value) const;

    QMap<Market::EMarketType, ListEntry> m_entries;
    QMap<instrument_key, QList<QAbstractButton*>> m_items;
    QTimer m_clockTimer;
    QuoteHandler* m_handler = nullptr;
    CInstrumentListObj m_listObj;
    instrument_key m_currentKey;
    bool m_levelOne = false;
    QScrollArea* m_scrollAreas[4] = {};
    QVBoxLayout* m_customLayout = nullptr;
    std::function<QDateTime()> m_clock;
};
