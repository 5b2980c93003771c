#pragma once

#include "GlobalSignalTypes.h"
#include "PositionRecords.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <memory>
#include <string>
#include <vector>

class PositionQuoteHandler;
class PositionRow;
class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TradeOrderHost;

// What the position lists of the trade page and of the fast-trade panel share: the
// positions of the current account kind from the paced portfolio request, one row each with
// live prices from a PositionQuoteHandler over queued signals, the account totals, and under
// the chosen row the actions close a quarter, a third, a half or all, or open the
// stop-profit/stop-loss panel. A chosen row and its actions go to the order area of the
// list's window, through its host (TradeOrderHost). A subclass builds its header and its
// rows. GUI thread only.
class KESTWIDGET_EXPORT PositionList : public QScrollArea
{
    Q_OBJECT

public:
    ~PositionList() override;

    const PositionStore& Store() const { return m_store; }
    PositionQuoteHandler* QuoteHandler() const { return m_handler.get(); }
    // The host of the list's window, whose panels take the chosen row and its actions; the
    // trade window's (TradeOrderHost::Shared) until set.
    void SetHost(TradeOrderHost* host);
    TradeOrderHost* Host() const;

signals:
    void sigUpdateSubscribe();
    void sigSubscribeSet(QSet<instrument_key>& keys);
    void sigUnsubscribeSet(QSet<instrument_key>& keys);
    void sigUnsubscribeAll();
    void sigUpdatePosition(portfolio_product& hold);
    // A close action that would send less than a whole share or lot; the text says why.
    void sigActionRefused(QString reason);

public slots:
    void sltStopPlBtnClicked(QAbstractButton* button);
    void sltPositionGroupBtnClicked(QAbstractButton* button);
    void showActionGroup(QAbstractButton* button, bool isToggled);
    void updatePositionItem(portfolio_product& hold);
    void updatePositionItemDyna(instrument_key key, QString price);
    void updateSubscribe();
    void getPositionDetails(int errorCode, std::string errorMsg);
    void itemToggled(QAbstractButton* button, bool isToggled);
    void toggledItemClose(QAbstractButton* button);
    // Schedules the totals once for this turn of the event loop.
    void calcPositionAmount();
    void reqPositionDetails();
    void sendSensorsData(QAbstractButton* button);

protected:
    // The list takes the handler; Build makes the form.
    PositionList(std::unique_ptr<PositionQuoteHandler> handler, QWidget* parent);

    struct HeaderColumn
    {
        const char* name;
        const char* text;
        int width; // as wide as the rows' column below it
    };
    // The header "header_widget": a flat caption button per column, the captioned ones in
    // the group "buttonGroup", then a stretch.
    static QWidget* BuildHeader(const std::vector<HeaderColumn>& columns);

    // Builds the form below the widgets given (title, header), connects the list and its
    // handler, and asks for the positions. Called once by the subclass's constructor.
    void Build(const QList<QWidget*>& above);
    void SetStopActionVisible(bool visible);

    // The width the chosen row's actions need to show whole in the list: every action it may
    // offer, their gaps and margin, and the rows' scroll bar.
    int ActionsWidth() const;

    // A new row for the position, without parent.
    virtual PositionRow* CreateRow(const portfolio_product& hold) = 0;
    // Whether a portfolio request may go out now.
    virtual bool MayRequest() const;
    // After an accepted reply rebuilt the rows, with the number of positions it listed.
    virtual void Rebuilt(int count);

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every accepted portfolio reply of the account kind, whoever asked.
    void TakePortfolioReply(int kind);
    template <class TRsp>
    static bool IsAccepted(const TRsp* reply);
    template <class TRsp>
    bool RebuildFrom(const TRsp* reply);
    void clearPositions();
    // After a rebuild: the row of the chosen position chosen again (its actions open when
    // they were).
    void Rechoose(bool expanded);
    void addPositionItem(const instrument_key& key, const portfolio_product& hold);
    void sendCurPositionInfo();
    void HideActionGroup();
    // Ends the actions at the right edge of what the list shows, wherever it is scrolled to.
    void KeepActionsInSight();
    void PlaceEmptyHint();
    void Refuse(const QString& reason);
    // A close that waited for the back end's word on the row's stop orders goes on.
    void CloseOnceKnown();
    // The close action's order of its share of the row's position, to the order panel.
    void SendClose(QAbstractButton* button, PositionRow* row);
    PositionRow* ChosenRow() const;
    void RunTotals();

    QScrollArea* m_rowArea = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    QToolButton* m_emptyHint = nullptr;
    QWidget* m_actionGroup = nullptr;
    QButtonGroup* m_actionButtons = nullptr;
    QPushButton* m_stopAction = nullptr;
    // Only the account kind with a stop-order panel offers the stop action.
    bool m_stopOffered = false;
    QButtonGroup* m_rowGroup = nullptr;
    QPointer<PositionRow> m_expanded;

    PositionStore m_store;
    PositionTotals m_totals;
    std::unique_ptr<PositionQuoteHandler> m_handler;
    QPointer<TradeOrderHost> m_host;
    instrument_key m_curKey;
    // A close asked while the row's stop orders were not known yet, and its row.
    QPointer<QAbstractButton> m_closeAsked;
    instrument_key m_closeAskedKey;
    QTimer* m_closeWait = nullptr;
    int m_curAssetType = 0;
    // The lot of the chosen row's instrument, 0 until its reference data arrived.
    int m_curLot = 0;
    bool m_totalsPending = false;
    // The last price of each held instrument: a rebuilt row shows it at once, since a key that
    // stays subscribed sends no new snapshot.
    QHash<instrument_key, QString> m_lastPrices;
};
