#pragma once

#include "ToastSupport.h"
#include "TradeBackEnd.h"

#include <QJsonObject>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

// Answers that may not change a page: refusals (a negative status too) and a lost reply,
// and the failure toast that tells them.
namespace RefusedReplyTest {

struct Case
{
    const char* label;
    double status; // ignored for a lost reply
    const char* info;
    bool lost;
};

inline const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"refused", 5, "服务繁忙", false},
        {"negative status", -2, "系统维护中", false},
        {"lost", 0, "", true},
    };
    return cases;
}

// The case's answer at the path; a refusal carries the payload (its empty lists).
inline void Serve(const QByteArray& path, const Case& c, const QJsonObject& payload)
{
    if (c.lost)
        WidgetTrade::TradeBackEnd::Get().Serve(path, KestTest::HttpReply::dropped());
    else
        WidgetTrade::TradeBackEnd::Get().ServeJson(path, payload, c.status, QString::fromUtf8(c.info));
}

// The toast of that name shows "<query>查询失败" over the reason: the server's text, or
// for a lost reply the transport's.
inline void ExpectToldWhy(const char* toastName, const QString& query, const Case& c)
{
    const QLabel* said = WidgetTest::ShownToastText(toastName);
    ASSERT_NE(said, nullptr);
    const QStringList lines = said->text().split('\n');
    ASSERT_EQ(lines.size(), 2) << said->text().toStdString();
    EXPECT_EQ(lines[0], query + QStringLiteral("查询失败"));
    if (c.lost)
        EXPECT_FALSE(lines[1].isEmpty());
    else
        EXPECT_EQ(lines[1], QString::fromUtf8(c.info));
}

} // namespace RefusedReplyTest
