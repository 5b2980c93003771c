#pragma once

#include "GlobalSignalTypes.h"
#include "PositionRecords.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <memory>
#include <string>

class Position;
class PositionQuoteHandler;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The position list of the trade page: the positions of the current account kind, one
// row each with live prices, the account totals for the account panels, and under the
// chosen row the actions close a quarter, a third, a half or all, or open the
// stop-profit/stop-loss panel. Requests go through the paced queue; prices come from a
// PositionQuoteHandler over queued signals. GUI thread only.
class KESTWIDGET_EXPORT PositionWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit PositionWidget(QWidget* parent = nullptr);
    ~PositionWidget() override;

    // True exactly for the ST account: shows the stop-profit/stop-loss action and the
    // header "市值(保证金)"; false hides the action and shows "市值".
    void setStopPlVisible(bool isST);

    const PositionStore& Store() const { return m_store; }
    PositionQuoteHandler* QuoteHandler() const { return m_handler.get(); }

signals:
    void sigUpdateSubscribe();
    void sigSubscribeSet(QSet<instrument_key>& keys);
    void sigUnsubscribeSet(QSet<instrument_key>& keys);
    void sigUnsubscribeAll();
    void sigUpdatePosition(portfolio_product& hold);
    // A close action that would send no whole share; the text says why.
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
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    template <class TRsp>
    bool RebuildFrom(const TRsp* reply);
    void clearPositions();
    void addPositionItem(const instrument_key& key, const portfolio_product& hold);
    void sendCurPositionInfo();
    void HideActionGroup();
    void PlaceEmptyHint();
    Position* ChosenRow() const;
    void RunTotals();

    QLabel* m_title = nullptr;
    QWidget* m_header = nullptr;
    QScrollArea* m_rowArea = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    QToolButton* m_emptyHint = nullptr;
    QWidget* m_actionGroup = nullptr;
    QButtonGroup* m_actionButtons = nullptr;
    QPushButton* m_stopAction = nullptr;
    QButtonGroup* m_rowGroup = nullptr;
    QPointer<Position> m_expanded;

    PositionStore m_store;
    PositionTotals m_totals;
    std::unique_ptr<PositionQuoteHandler> m_handler;
    instrument_key m_curKey;
    int m_curAssetType = 0;
    bool m_totalsPending = false;
    // The last price of each held instrument: a rebuilt row shows it at once, since a key that
    // stays subscribed sends no new snapshot.
    QHash<instrument_key, QString> m_lastPrices;
};
