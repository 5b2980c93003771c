#pragma once

#include "CGetTradeClientToken.h"
#include "FrameTestSupport.h"
#include "TradeBackEnd.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <map>
#include <utility>
#include <vector>

// The IB back end of the currency pages on loopback: holdings, rates per pair, exchanges
// and the exchange history.
namespace CurrencyPageTest {

using WidgetTrade::TradeBackEnd;

struct Cash
{
    const char* code;
    const char* value;
    const char* name;
};

struct Section
{
    const char* code;
    std::vector<std::pair<const char*, const char*>> targets; // code, name
};

inline QJsonObject Holdings(const std::vector<Cash>& cash, const std::vector<Section>& sections)
{
    QJsonArray cashList;
    for (const Cash& c : cash)
        cashList.append(QJsonObject{{"currency", c.code}, {"value", c.value}, {"name", QString::fromUtf8(c.name)}});
    QJsonArray sectionList;
    for (const Section& s : sections) {
        QJsonArray options;
        for (const auto& [code, name] : s.targets)
            options.append(QJsonObject{{"ccy", code}, {"ccy_name", QString::fromUtf8(name)}});
        sectionList.append(QJsonObject{{"currency", s.code}, {"name", s.code}, {"options", options}});
    }
    return {{"cash", cashList}, {"sections", sectionList}, {"base_ccy", "USD"}};
}

// US dollars, Hong Kong dollars and offshore yuan; the yuan balance is too small to pay
// with and the Singapore dollar's value is no number.
inline QJsonObject StandardHoldings()
{
    return Holdings({{"USD", "1000", "美元"},
                     {"HKD", "5000.5", "港元"},
                     {"CNH", "0.00001", "人民币"},
                     {"SGD", "n/a", "新加坡元"}},
                    {{"USD", {{"HKD", "港元"}, {"CNH", "人民币"}}},
                     {"HKD", {{"USD", "美元"}, {"CNH", "人民币"}}},
                     {"CNH", {{"USD", "美元"}}}});
}

// Answers each rate request from the pair's entry: the rate text and a delay; a pair
// without one has its connection dropped.
class Rates
{
public:
    struct Answer
    {
        QString rate;
        int delayMs = 0;
        bool drop = false;
    };

    void Set(const QString& from, const QString& to, Answer answer)
    {
        QMutexLocker lock(&m_mutex);
        m_answers[{from, to}] = std::move(answer);
    }

    void Install()
    {
        TradeBackEnd::Get().Handle("/ccy_rateIB", [this](const KestTest::HttpRequestRecord& request) {
            const QMap<QString, QString> form = request.form();
            QMutexLocker lock(&m_mutex);
            const auto found = m_answers.find({form.value("from_ccy"), form.value("to_ccy")});
            if (found == m_answers.end() || found->second.drop)
                return KestTest::HttpReply::dropped();
            KestTest::HttpReply reply = KestTest::HttpReply::json(
                QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"},
                                          {"data", QJsonObject{{"rate", found->second.rate}}}})
                    .toJson(QJsonDocument::Compact));
            reply.delayMs = found->second.delayMs;
            return reply;
        });
    }

private:
    QMutex m_mutex;
    std::map<std::pair<QString, QString>, Answer> m_answers;
};

// Logs in with an IB account and a trade token.
inline void StartIB()
{
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(2, "login-tok"));
    CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-tok");
    WidgetTest::TakeAnalyticsEvents();
}

} // namespace CurrencyPageTest
