// The entry object's K-line object: the chart period of the page step, the staged
// subscription of the instrument CGlobalVar selects, the history request it sends, and the
// bars it lets through after instrument and period changes.
#include "CGlobalVar.h"
#include "CKlineObj.h"
#include "CQuoteCenterAPI.h"
#include "CStepManager.h"
#include "ListQuoteLoopback.h"
#include "QStringPrint.h"
#include "QuoteApiLoopback.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using QuoteCenterTest::ListQuoteLoopback;
using QuoteCenterTest::QuoteApiLoopback;
namespace Quote = Tavrel::DataModule::Quote;

PageConf Step(int pageType, int period)
{
    PageConf step;
    step.pageType = pageType;
    step.period = period;
    return step;
}

qint64 At(const char* utc)
{
    return QDateTime::fromString(QLatin1String(utc), Qt::ISODate).toSecsSinceEpoch();
}

TEST(KlineObj, PeriodOfThePageStepAndEndOfTheHistory)
{
    const struct
    {
        int pageType, choice;
        Quote::VexaDataModuleQuotePeriodType period;
    } periods[] = {
        {1, 1, Quote::Min1},  {1, 2, Quote::Min5}, {1, 3, Quote::Min15}, {1, 4, Quote::Min30},
        {1, 5, Quote::Min60}, {1, 6, Quote::Day},  {1, 7, Quote::Week},  {1, 8, Quote::Month},
        {1, 9, Quote::Year},  {1, 0, Quote::PeriodNotGiven}, {1, 10, Quote::PeriodNotGiven},
        {1, -1, Quote::PeriodNotGiven}, {2, 2, Quote::PeriodNotGiven}, {0, 6, Quote::PeriodNotGiven},
    };
    for (const auto& p : periods)
        EXPECT_EQ(CKlineObj::PeriodOfStep(Step(p.pageType, p.choice)), p.period) << p.pageType << "/" << p.choice;

    const struct
    {
        const char *now, *end;
    } ends[] = {
        {"2026-12-14T10:15:00Z", "2026-12-14T10:16:00Z"},
        {"2026-12-14T10:15:59Z", "2026-12-14T10:16:00Z"},
        {"2026-12-14T23:59:30Z", "2026-12-15T00:00:00Z"},
    };
    for (const auto& e : ends)
        EXPECT_EQ(CKlineObj::HistoryEnd(At(e.now)), quint64(At(e.end))) << e.now;
}

// One history page of the asked instrument: bars a minute apart, ending before the end asked.
HttpReply HistoryPage(const HttpRequestRecord& request)
{
    quote::ResponseKline body;
    const qint64 end = request.form().value("endtime").toLongLong();
    for (int k = 3; k >= 1; --k) {
        quote::Kline* bar = body.add_klinedata();
        bar->set_tradingday(end - end % 86400);
        bar->set_time(end - 60 * k);
        bar->set_close(10 + k);
    }
    body.set_result(quote::ErrServiceOK);
    HttpReply reply;
    reply.body = QByteArray::fromStdString(body.SerializeAsString());
    // Long enough for the chart to have moved on before the page arrives.
    reply.delayMs = 400;
    return reply;
}

class KlineObjTest : public ListQuoteLoopback
{
protected:
    void SetUp() override
    {
        ListQuoteLoopback::SetUp();
        kline = qobject_cast<CKlineObj*>(GetQuoteAPI()->GetKlineObj());
        ASSERT_NE(kline, nullptr);
        web().clearRequests();
        web().route("GET", "/v1/http", HistoryPage);
    }

    void TearDown() override
    {
        web().setFallback({});
        ListQuoteLoopback::TearDown();
    }

    static KestTest::HttpTestServer& web() { return QuoteApiLoopback::Instance().web(); }

    QList<HttpRequestRecord> HistoryCalls(const QString& code) const
    {
        QList<HttpRequestRecord> calls;
        for (const HttpRequestRecord& r : web().requests())
            if (r.path == "/v1/http" && r.form().value("inst") == code)
                calls << r;
        return calls;
    }

    QStringList KlineSubscriptions(const QString& code) const
    {
        QStringList live;
        for (const QString& key : LiveSubscriptions(code))
            if (key.startsWith(QString::number(vexaproto::Msg_Quotation_ReqKline) + QLatin1Char(':')))
                live << key;
        return live;
    }

    CKlineObj* kline = nullptr;
};

TEST_F(KlineObjTest, FollowsInstrumentAndStepAndShowsOnlyTheCurrentBars)
{
    QObject scope; // ends the connections below with the test
    QStringList history;
    QObject::connect(kline, &CRequestObj::quote_signal_history_kline, &scope,
                     [&history](std::list<VornQtDataModuleResponseQuoteContentBase*>* bars,
                                const VornQtQuoteDataCenterDataCacheHisKLineInfo& info) {
                         history << QStringLiteral("%1 %2 %3 bars=%4")
                                        .arg(QString::fromStdString(info.market), QString::fromStdString(info.instrument))
                                        .arg(int(info.period))
                                        .arg(bars->size());
                     });
    QStringList live;
    QObject::connect(kline, &CRequestObj::quote_signal_kline, &scope,
                     [&live](std::list<VornQtDataModuleResponseQuoteContentBase*>*, const VornQtQuoteDataCenterCommonInfo& c) {
                         live << QStringLiteral("%1 %2 %3").arg(QString::fromStdString(c.exchange),
                                                                QString::fromStdString(c.code)).arg(c.period);
                     });
    kline->SetClock([] { return At("2026-12-14T10:15:00Z"); });

    // Codes of this run alone: history pages of earlier runs may be in the user's cache.
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000000);
    const QString a = Fresh("KA") + run, b = Fresh("KB") + run;
    int pages = 0;
    QObject::connect(GetQuoteAPI()->GetQuoteDataCenter(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine,
                     &scope, [&](VornQtQuoteDataCenterDataCacheHisKLineInfo info, VornQtDataModuleQuoteResponseKLine*) {
                         pages += info.instrument == a.toStdString() || info.instrument == b.toStdString();
                     });

    // Without an instrument a step change does nothing.
    CStepManager::GetInstance()->GoStep(Step(1, 2));
    EXPECT_EQ(kline->GetPeriod(), Quote::PeriodNotGiven);
    QTest::qWait(100); // nothing is asked
    EXPECT_TRUE(quotes->requests([](const KestTest::QuoteRequest& r) { return r.msgId == vexaproto::Msg_Quotation_ReqKline; })
                    .isEmpty());

    // Static, statistics, then the snapshot, the live bars and the history of five minutes.
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", a, "A"));
    ASSERT_TRUE(WaitFor([&] { return HistoryCalls(a).size() == 1; }));
    const QMap<QString, QString> asked = HistoryCalls(a).first().form();
    EXPECT_EQ(asked.value("market"), "HKSE");
    EXPECT_EQ(asked.value("period"), "MIN5");
    EXPECT_EQ(asked.value("servicetype"), "KLINE");
    EXPECT_EQ(asked.value("starttime"), "0");
    EXPECT_EQ(asked.value("endtime"), QString::number(At("2026-12-14T10:16:00Z")));
    EXPECT_EQ(asked.value("limit"), "-500");
    ASSERT_TRUE(WaitFor([&] { return KlineSubscriptions(a).size() == 1; }));
    EXPECT_EQ(KlineSubscriptions(a), QStringList{"1027:HKSE:" + a + ":3"});

    // Two step changes, then another instrument, each before the pages before it came.
    CStepManager::GetInstance()->GoStep(Step(1, 6));
    CStepManager::GetInstance()->GoStep(Step(1, 9));
    EXPECT_EQ(kline->GetPeriod(), Quote::Year);
    ASSERT_TRUE(WaitFor([&] { return HistoryCalls(a).size() == 3; }));
    EXPECT_EQ(HistoryCalls(a)[1].form().value("period"), "DAY");
    EXPECT_EQ(HistoryCalls(a)[2].form().value("period"), "YEAR");
    ASSERT_TRUE(WaitFor([&] { return KlineSubscriptions(a) == QStringList{"1027:HKSE:" + a + ":15"}; }))
        << LiveSubscriptions(a).join(", ").toStdString();
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", b, "B"));
    ASSERT_TRUE(WaitFor([&] { return HistoryCalls(b).size() == 1; }));

    // Four pages come, only the one of the chart shown now is drawn; one live subscription.
    ASSERT_TRUE(WaitFor([&] { return pages == 4; }));
    EXPECT_EQ(history, QStringList{"HKSE " + b + " 15 bars=3"});
    ASSERT_TRUE(WaitFor([&] { return KlineSubscriptions(a).isEmpty() && KlineSubscriptions(b).size() == 1; }));
    EXPECT_EQ(KlineSubscriptions(b), QStringList{"1027:HKSE:" + b + ":15"});

    // Live bars: only those of the instrument and period shown.
    const struct
    {
        QString code;
        int period;
    } replies[] = {{a, 15}, {b, 3}, {b, 10}, {b, 15}};
    for (const auto& r : replies) {
        VornQtQuoteDataCenterCommonInfo context;
        context.exchange = "HKSE";
        context.code = r.code.toStdString();
        context.period = r.period;
        kline->SendKline({}, context);
    }
    EXPECT_EQ(live, QStringList{"HKSE " + b + " 15"});

    // A page outside the K-line steps: the chart is dropped and nothing more is asked.
    CStepManager::GetInstance()->GoStep(Step(2, 6));
    EXPECT_EQ(kline->GetPeriod(), Quote::PeriodNotGiven);
    ASSERT_TRUE(WaitFor([&] { return KlineSubscriptions(b).isEmpty(); }));
    EXPECT_EQ(HistoryCalls(b).size(), 1);
}

} // namespace
