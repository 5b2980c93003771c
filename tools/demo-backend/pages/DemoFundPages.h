#pragma once

#include "HttpTestServer.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace KestDemo {

class DemoFundRecords;
class DemoOrderBook;

// The brokerage's deposit and withdrawal pages (pages/transferin.html and transferout.html)
// and the fund calls behind them, over the accounts' books. A withdrawal takes its money out
// of the account at once and is refused beyond what may be withdrawn, naming that amount; a
// deposit notice waits for review (status "N", 审核中) and moves nothing until the money has
// arrived. Both join the account's fund history.
//
// The pages call with same-origin POSTs whose "Token" header carries the login token of
// their address: the account is always the token's, never one a form names, and a call from
// another origin or without the header changes nothing. A cross-site form cannot set that
// header, and a cross-site script is refused by the origin check.
class DemoFundPages
{
public:
    // What may be withdrawn of each currency the pages offer.
    static constexpr const char* kWithdrawablePath = "/pages/funds/withdrawable";
    // "ccy" and "amount": a withdrawal, or a deposit notice.
    static constexpr const char* kWithdrawPath = "/pages/funds/withdraw";
    static constexpr const char* kDepositPath = "/pages/funds/deposit";
    // The largest amount one application may name.
    static constexpr double kLargestAmount = 1e9;

    DemoFundPages(DemoOrderBook& accounts, DemoFundRecords& records);

    // Serves the pages' calls on server; only pages of the server's own origin may call.
    void Serve(KestTest::HttpTestServer& server);

    // An application of the account of token for the form's "ccy" ("HKD", "USD", or the
    // yuan as "CNY") and "amount": a deposit notice or a withdrawal. The reply body.
    QByteArray Apply(const QString& token, const QMap<QString, QString>& form, bool deposit);
    // What the account of token may withdraw of each currency the pages offer.
    QByteArray Withdrawable(const QString& token);

private:
    DemoOrderBook& m_accounts;
    DemoFundRecords& m_records;
};

} // namespace KestDemo
