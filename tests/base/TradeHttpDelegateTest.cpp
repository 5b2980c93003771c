/*
 * Checks which reply statuses CTradeHttpDelegate takes as an invalid token. For these RspCallBack
 * returns -1 and emits TokenInvalid with the reply's message; for the others it returns 0 and
 * emits nothing. A lambda connected to the shared delegate collects the messages, and the list is
 * cleared before each case.
 */
#include "CHttpResponse.h"
#include "CTradeHttpDelegate.h"

#include <QObject>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct PlainResponse : CHttpResponse
{
    void ParseDatainJson(const QJsonObject*, const CHttpRequest*) override {}
};

} // namespace

TEST(TradeHttpDelegate, OnlyTheFiveInvalidTokenStatusesAreTaken)
{
    CTradeHttpDelegate* delegate = CTradeHttpDelegate::GetInstance();
    ASSERT_EQ(delegate, CTradeHttpDelegate::GetInstance());
    std::vector<std::string> announced;
    const QMetaObject::Connection connection =
        QObject::connect(delegate, &CTradeHttpDelegate::TokenInvalid,
                         [&announced](const std::string& message) { announced.push_back(message); });

    struct Case { double status; bool taken; };
    // The fraction is dropped before comparing, so 1401.5 counts as 1401 and 1001.99 as 1001.
    // 1e300 and NaN have no int value, and converting them would be undefined in C++, so they have
    // to be ruled out first.
    const Case cases[] = {
        {1001, true}, {1002, true}, {1101, true}, {1102, true}, {1401, true}, {1401.5, true}, {1001.99, true},
        {1000, false}, {1003, false}, {1100, false}, {1103, false}, {1400, false}, {1402, false},
        {-1, false}, {0, false}, {3, false}, {203, false}, {-1001, false}, {1e300, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        announced.clear();
        PlainResponse response;
        response.status = c.status;
        response.message = "登录已过期";
        EXPECT_EQ(delegate->RspCallBack(0, &response), c.taken ? -1 : 0);
        EXPECT_EQ(announced, c.taken ? std::vector<std::string>{"登录已过期"} : std::vector<std::string>{});
    }

    announced.clear();
    // The status comes from the response and not from the first argument: 1401 without a response
    // is not taken.
    EXPECT_EQ(delegate->RspCallBack(1401, nullptr), 0);
    EXPECT_TRUE(announced.empty());
    // The delegate is shared and the lambda refers to a local vector, so the connection must end
    // before this function returns.
    QObject::disconnect(connection);
}
