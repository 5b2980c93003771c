#pragma once

#include "MarketTables.h"
#include "kestwidget_export.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CBaseRecordView;
class CSubscriptionDialog;
class CTradeTableView;

// The value under the key, or an empty text when the table has none.
KESTWIDGET_EXPORT QString GetStringByKey(const std::map<QString, QString>& table, const QString& key);
KESTWIDGET_EXPORT QString GetStringByKey(const MarketTextTable& table, const QString& key);

// "认购新股": the IPO offers open now, with the application fee and financing notes
// below. Each refresh of the page asks for the list again, and for the account's
// applications; a refused or failed answer keeps the list shown and says why. The operation
// cell opens the application of its offer, a modal popup of this page that goes with it; one
// at a time. An offer whose application awaits its allotment shows "已认购" there instead
// and opens nothing: the back end would refuse a second one.
class KESTWIDGET_EXPORT SubscribeNewSharesWnd : public QWidget
{
    Q_OBJECT

public:
    explicit SubscribeNewSharesWnd(QWidget* parent = nullptr);

    CTradeTableView* Table() const;
    // {exchange code, product code} of each row.
    const std::vector<std::pair<std::string, std::string>>& RowKeys() const { return m_rowKeys; }

public slots:
    void slotUpdateView();
    void slotIpoListsRsq(int nErrorCode, std::string message);
    void slotIpoOrdersRsq(int nErrorCode, std::string message);
    void slotViewClicked(const QModelIndex& index);

private:
    // The offers' rows, the operation cell of each by whether it awaits its allotment.
    void ShowOffers();

    CBaseRecordView* m_list;
    std::vector<std::pair<std::string, std::string>> m_rowKeys;
    QVector<QStringList> m_offers;
    // {exchange code, symbol} of the applications awaiting their allotment.
    std::set<std::pair<std::string, std::string>> m_applied;
    unsigned int m_ordersId = 0;
    QPointer<CSubscriptionDialog> m_application;
};
