#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QPushButton;
class QStackedWidget;
class SubscribRecordView;
class SubscribRevokeView;

// "认购记录": the account's new-share applications ("已认购") and revoked applications
// ("已撤销") on two tabs over the application notes. Each refresh of the page, and each
// switch to a tab while the page shows, asks for the tab shown.
class KESTWIDGET_EXPORT SubscribeHistoryWnd : public QWidget
{
    Q_OBJECT

public:
    static const QString kActiveTabStyle;
    static const QString kInactiveTabStyle;

    explicit SubscribeHistoryWnd(QWidget* parent = nullptr);

    SubscribRecordView* RecordView() const { return m_records; }
    SubscribRevokeView* RevokeView() const { return m_revoked; }
    QPushButton* RecordTab() const { return m_recordTab; }
    QPushButton* RevokeTab() const { return m_revokeTab; }
    // The table shown: the records or the revoked ones.
    QWidget* CurrentView() const;

public slots:
    void slotShowRecorView();
    void slotShowRevokeView();
    void slotUpdateView();

private:
    void ShowTab(QPushButton* active, QPushButton* inactive, QWidget* view);

    QStackedWidget* m_stack;
    SubscribRecordView* m_records;
    SubscribRevokeView* m_revoked;
    QPushButton* m_recordTab;
    QPushButton* m_revokeTab;
};
