#pragma once

#include "BasePopupWnd.h"
#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThread>
#include <QVariant>

#include <optional>
#include <string>

class CHttpRequest;
class CRequestObj;
class QButtonGroup;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QStandardItem;
class QTableView;
class QToolButton;
class VornQtDataModuleWarningResponsePush;
class WarningQuoteHandler;

// "股票预警": the user's price alerts. "我的预警" lists the alerts still waiting, with a
// live last price per instrument, and lets the user change or delete one or delete all;
// "预警记录" lists the alerts that fired. It sends every alert the settings dialog
// produces (CGlobalSignal::Signal_AddWarning) to the alert back end, replaces the alert
// record cache after every accepted list, and shows a popup for every fired alert pushed
// by the alert server.
//
// One per main window, made at start-up with the main window as parent and hidden, not
// destroyed, when closed. Live prices run only while the window is shown; the quote
// bookkeeping runs in a worker thread (WarningQuoteHandler) and the quotes themselves on
// the GUI thread.
class KESTWIDGET_EXPORT StockPriceWarningRecord : public BasePopupWnd
{
    Q_OBJECT

public:
    // Alerts are read in pages of this size, until a page holds fewer or kMaxListPages
    // pages were read.
    static constexpr int kListPageSize = 20;
    static constexpr int kMaxListPages = 50;
    static constexpr int kHistoryPageSize = 100;

    explicit StockPriceWarningRecord(QWidget* parent = nullptr);
    ~StockPriceWarningRecord() override;

    // Shows the window on "预警记录" with a fresh history, in front.
    void ShowHistory();

signals:
    void sigSubscribeSet(QSet<instrument_key>& keys);
    void sigUnsubscribeSet(QSet<instrument_key>& keys);
    void sigUnsubscribeAll();

public slots:
    // Deletes the alert of one instrument (exchange code and code).
    void delPriceWarning(QString market, QString code);

private slots:
    void addUntriggeredRow(PriceWarningInfo data);
    void addTriggeredRow(QString exchange, QString symbol, QString name, QString reason, QString triggerTime);
    void submitPriceWarningRecord(PriceWarningInfo data);
    void getPriceWarningRecord();
    void getWarningHistoryRecord();
    void delPriceWarningRecord(QString symbol_list);
    void updateRecordPrice(instrument_key key, QString price, int flag);
    void showPriceWarningBox(VornQtDataModuleWarningResponsePush* warning_data);

    void OnListReply(int code, std::string message);
    void OnHistoryReply(int code, std::string message);
    void OnModifyClicked();
    void OnDeleteClicked();
    void OnDeleteAllClicked();
    void OnModifyReply(int code, std::string message);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct HeldPrice
    {
        QString text;
        int colorRole = 0;
    };

    void BuildForm();
    void InitColumnData();
    void InitUntriggeredTable();
    void InitTriggeredTable();
    void RequestListPage(int page);
    void AcceptList();
    void RefreshButtons();
    void ApplyDefaults(QStandardItemModel* model, const QMap<int, QMap<int, QVariant>>& defaults, int row,
                       int firstColumn, int lastColumn);
    QIcon LabelIcon(const QString& market) const;
    // The symbol the alert back end names an alert by: code + "." + market group.
    static QString AlertSymbol(const QString& market, const QString& code);
    void RunDeleteBox(const QString& payload, const QString& message);
    // The instrument of the row a "修改" or "删除" button stands in.
    std::optional<instrument_key> InstrumentOfButton(QObject* button) const;
    // Live quotes, owned here on the GUI thread at the worker's request.
    void RequestQuote(const instrument_key& requestKey);
    void CancelQuote(const instrument_key& requestKey);
    static void ShowPrice(QStandardItem* cell, const HeldPrice& price);

    QWidget* m_form = nullptr;
    QPushButton* m_untriggeredButton = nullptr;
    QPushButton* m_triggeredButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_dumpButton = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QStackedWidget* m_stackedWidget = nullptr;
    QTableView* m_untriggeredView = nullptr;
    QTableView* m_triggeredView = nullptr;
    QToolButton* m_emptyButton = nullptr;

    QStandardItemModel* m_untriggeredModel = nullptr;
    QStandardItemModel* m_triggeredModel = nullptr;
    QMap<int, QMap<int, QVariant>> m_untriggeredDefaults;
    QMap<int, QMap<int, QVariant>> m_triggeredDefaults;
    QMap<instrument_key, QStandardItem*> m_rowIndex;
    QMap<QString, QString> m_labelImages;

    QThread m_thread;
    WarningQuoteHandler* m_handler = nullptr;
    QMap<instrument_key, CRequestObj*> m_quoteRequests;
    // The instruments of the last accepted list, quoted while the window is shown.
    QSet<instrument_key> m_listedKeys;
    // The last price each listed instrument showed: a reloaded row shows it at once, as a
    // quote that stays running sends nothing new while its market is closed.
    QHash<instrument_key, HeldPrice> m_heldPrices;

    // The list being read: its current page request and the alerts of the pages so far.
    QPointer<CHttpRequest> m_listRequest;
    int m_listPage = 0;
    QList<PriceWarningInfo> m_loading;
    QPointer<CHttpRequest> m_historyRequest;
};
