#pragma once

#include "IpoOrdersView.h"
#include "IpoStepInfo.h"
#include "kestwidget_export.h"

#include <QModelIndex>

#include <string>
#include <vector>

class IpoStatusWidget;
class RevokePopupWnd;

// "已认购": the account's new-share applications with amount, financing, interest and
// allotment result. The progress cell opens the allotment progress of its application, the
// operation cell its revocation (each only where the row allows it); both popups are made
// once, as modal popups of this view that go with it, and reused.
class KESTWIDGET_EXPORT SubscribRecordView : public IpoOrdersView
{
    Q_OBJECT

public:
    static constexpr int kType = 1;

    explicit SubscribRecordView(QWidget* parent = nullptr);
    ~SubscribRecordView() override;

    // The twelve cells of an application's row.
    static QStringList RecordRow(const CRspIPOOrders::StIPOOrder& order);

    void RequestIpoOrders();
    const std::vector<IpoStepInfo>& Steps() const { return m_steps; }
    IpoStatusWidget* StatusPopup() const { return m_statusPopup; }
    RevokePopupWnd* RevokePopup() const { return m_revokePopup; }

public slots:
    void slotRecordIpoOrderRsq(int nErrorCode, std::string szErrorMsg);
    void slotViewClicked(const QModelIndex& index);

private:
    // The "ipo_his" usage event of a click on a row's button.
    void SendClickEvent(const QString& symbol, const QString& clickName);

    std::vector<IpoStepInfo> m_steps;
    IpoStatusWidget* m_statusPopup;
    RevokePopupWnd* m_revokePopup;
};
