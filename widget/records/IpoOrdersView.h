#pragma once

#include "CBaseRecordView.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqIPOOrders.h"
#include "CRspIPOOrders.h"
#include "kestwidget_export.h"

#include <optional>
#include <string>
#include <vector>

// What the two tables of the subscription history share: the first page of the account's
// applications of one type, asked for on demand, and the records of an answer.
//
// Only the answer to the request sent last fills the table; an earlier request's answer is
// dropped with its records. A refused or failed answer leaves the table as it was and says
// why in a toast over it.
class KESTWIDGET_EXPORT IpoOrdersView : public CBaseRecordView
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 100;

    // The id of the last request sent; 0 before the first.
    unsigned int PendingRequestId() const { return m_pendingId; }

protected:
    // Type 1: applications; 2: revoked applications. The list never asks by itself when shown.
    // title names the list in its failure toast.
    IpoOrdersView(const QString& emptyText, const QString& title, int type, QWidget* parent);

    // Sends the request, its answer going to the view's slot.
    template <class View>
    void SendRequest(View* view, void (View::*slot)(int, std::string))
    {
        CReqIPOOrders& request = NewRequest();
        connect(&request, &CHttpRequest::SigResponse, view, slot);
        request.Request();
    }

    // The records of an accepted answer to the request sent last, in the order received;
    // nothing for an earlier request's answer or a failed or refused one. Called from the
    // slot that the answering request is connected to.
    std::optional<std::vector<CRspIPOOrders::StIPOOrder>> TakeRecords(int nErrorCode, const std::string& message);

    // "<amount> 港元" with two decimals and digit grouping.
    static QString HkdAmount(const std::string& amount);
    // "<price> 港元", the price as sent.
    static QString HkdPrice(const std::string& price);
    // The quantity without decimals, with digit grouping.
    static QString Quantity(const std::string& qty);

private:
    CReqIPOOrders& NewRequest();

    const QString m_title;
    const int m_type;
    unsigned int m_pendingId = 0;
};
