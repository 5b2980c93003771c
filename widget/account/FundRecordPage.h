#pragma once

#include "CHttpRequest.h"
#include "RecordPeriod.h"
#include "kestwidget_export.h"

#include <QDate>
#include <QWidget>

#include <string>

class CHttpRequest;
class CHttpResponse;
class CTradeTableView;
class QAbstractItemModel;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QStandardItemModel;
class QToolButton;

// The common form of the funds' record pages (fund history, exchange history): a header
// with the page's caption, the period combo, the page's own filter combos and the query
// button; under it the record table over a model of six columns, with "暂无明细" laid
// over it while it is empty. Only the answer to the query sent last fills the table, and
// only when the back end accepted it: a failed or refused answer keeps the rows and says why.
class KESTWIDGET_EXPORT FundRecordPage : public QWidget
{
    Q_OBJECT

public:
    // Where the page reads today's date (the system clock unless a test sets another).
    void SetClock(RecordPeriod::Clock clock);

protected:
    FundRecordPage(const QString& objectName, const QString& caption, QWidget* parent);

    // Adds a right-aligned caption and a frameless combo holding "全部" to the header.
    QComboBox* addFilterCombo(const char* labelName, const QString& label, const char* comboName);
    // Ends the header with the query button and a spacer; call after the filter combos.
    void finishHeader();
    // The six column captions and widths.
    void setColumns(const QStringList& captions, const QList<int>& widths);
    // Shows "暂无明细" exactly while the model is empty.
    void updateEmptyButton();

    // The last day of the chosen period: the market's today.
    QDate today() const;

    // Connects the request's answer to the slot and sends it as the latest query.
    template <class Page>
    void sendQuery(CHttpRequest& request, void (Page::*slot)(int, std::string));
    // Whether the answer being handled is the latest query's; an earlier query's answer
    // is dropped. To be called from the slot the answering request is connected to.
    bool answersLatestQuery() const;
    // Whether the answer may replace the rows: only an accepted reply does. Otherwise a
    // toast over the page tells "<caption>查询失败" and why.
    bool acceptedReply(int errorCode, const std::string& errorMsg, const CHttpResponse* reply);

    void resizeEvent(QResizeEvent* event) override;

    QStandardItemModel* m_Model = nullptr;
    QToolButton* m_EmptyButton = nullptr;
    CTradeTableView* m_table = nullptr;
    QComboBox* m_dateCombo = nullptr;
    QPushButton* m_queryButton = nullptr;

private:
    void placeEmptyButton();

    const QString m_caption;
    QWidget* m_header = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    RecordPeriod::Clock m_clock = RecordPeriod::SystemClock();
    long long m_latestQuery = -1;
};

template <class Page>
void FundRecordPage::sendQuery(CHttpRequest& request, void (Page::*slot)(int, std::string))
{
    connect(&request, &CHttpRequest::SigResponse, static_cast<Page*>(this), slot);
    m_latestQuery = request.GetReqID();
    request.Request();
}
