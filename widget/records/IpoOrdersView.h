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
// An answer takes the records of the request sent last, whichever request it answers (the
// back end may rely on that order): when two requests overlap and the first is answered
// last, its answer finds nothing left and empties the table.
class KESTWIDGET_EXPORT IpoOrdersView : public CBaseRecordView
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 100;

    // The id of the last request sent; 0 before the first.
    unsigned int PendingRequestId() const { return m_pendingId; }

protected:
    // Type 1: applications; 2: revoked applications. The list never asks by itself when shown.
    IpoOrdersView(const QString& emptyText, int type, QWidget* parent);

    // Sends the request, its answer going to the view's slot.
    template <class View>
    void SendRequest(View* view, void (View::*slot)(int, std::string))
    {
        CReqIPOOrders& request = NewRequest();
        connect(&request, &CHttpRequest::SigResponse, view, slot);
        request.Request();
    }

    // The records of an accepted answer, in the order received; nothing for a failed or
    // refused one, which leaves the table as it was.
    std::optional<std::vector<CRspIPOOrders::StIPOOrder>> TakeRecords(int nErrorCode, const std::string& message);

    // "<amount> 港元" with two decimals and digit grouping.
    static QString HkdAmount(const std::string& amount);
    // "<price> 港元", the price as sent.
    static QString HkdPrice(const std::string& price);
    // The quantity without decimals, with digit grouping.
    static QString Quantity(const std::string& qty);

private:
    CReqIPOOrders& NewRequest();

    const int m_type;
    unsigned int m_pendingId = 0;
};
