// What the demo adds for the stock header: the US phases of its clock with their snapshots,
// and the detail fields of instruments.json laid over the computed ones.
#include "DemoData.h"
#include "DemoStockHeader.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using KestDemo::DemoStockHeader;
using KestDemo::Instrument;

Instrument Make(const char* exchange, const char* code, int timezone)
{
    Instrument instrument;
    instrument.exchange = QLatin1String(exchange);
    instrument.code = QLatin1String(code);
    instrument.name = QLatin1String(code);
    instrument.timezone = timezone;
    instrument.decimals = 3;
    return instrument;
}

QDateTime NewYork(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 15), QTime(hour, minute), QTimeZone(QByteArrayLiteral("America/New_York")));
}

TEST(DemoStockHeader, UsInstrumentsHaveTheirPhasesByNewYorkTimeAndOthersTrade)
{
    const Instrument apple = Make("NASDAQ", "AAPL", -5);
    const Instrument tencent = Make("HKSE", "0700", 8);
    const struct
    {
        int hour;
        int minute;
        quote::TypeInstStatus us;
    } rows[] = {
        {3, 59, quote::TypeInst_Trade_Ing},         {4, 0, quote::TypeInst_Trade_PreMarket},
        {9, 29, quote::TypeInst_Trade_PreMarket},   {9, 30, quote::TypeInst_Trade_Ing},
        {15, 59, quote::TypeInst_Trade_Ing},        {16, 0, quote::TypeInst_Trade_PostMarket},
        {19, 59, quote::TypeInst_Trade_PostMarket}, {20, 0, quote::TypeInst_Trade_Ing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hour << ":" << row.minute);
        // The same moment seen from another zone gives the same phase.
        const QDateTime now = NewYork(row.hour, row.minute).toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
        EXPECT_EQ(DemoStockHeader::Status(apple, now), row.us);
        EXPECT_EQ(DemoStockHeader::Status(tencent, now), quote::TypeInst_Trade_Ing);
        const bool pre = row.us == quote::TypeInst_Trade_PreMarket;
        const bool post = row.us == quote::TypeInst_Trade_PostMarket;
        EXPECT_EQ(DemoStockHeader::Extended(apple, 190.0, true, now).dynadata_size(), pre ? 1 : 0);
        EXPECT_EQ(DemoStockHeader::Extended(apple, 190.0, false, now).dynadata_size(), post ? 1 : 0);
    }
    const quote::ResponseDyna snapshot = DemoStockHeader::Extended(apple, 190.0, true, NewYork(8, 0));
    ASSERT_EQ(snapshot.dynadata_size(), 1);
    EXPECT_DOUBLE_EQ(snapshot.dynadata(0).lastprice(), 190.798);
    EXPECT_EQ(snapshot.dynadata(0).time(), NewYork(8, 0).toSecsSinceEpoch());
}

TEST(DemoStockHeader, TheInstrumentsDetailFieldsLieOverTheComputedOnesFieldByField)
{
    Instrument tencent = Make("HKSE", "0700", 8);
    tencent.detail = QJsonDocument::fromJson(R"({"loan_rate": "3", "mortgage": {"is_mortgage": "1"}})").object();
    const QJsonObject computed =
        QJsonDocument::fromJson(R"({"name": "腾讯控股", "loan_rate": "0.6", "mortgage": {"rate": "70"}})").object();
    const QJsonObject detail = DemoStockHeader::CompleteDetail(computed, tencent);
    EXPECT_EQ(detail.value("name").toString(), QStringLiteral("腾讯控股"));
    EXPECT_EQ(detail.value("loan_rate").toString(), "3");
    EXPECT_EQ(detail.value("mortgage").toObject(), (QJsonObject{{"rate", "70"}, {"is_mortgage", "1"}}));
    EXPECT_FALSE(detail.value("usd_cny_rate").toString().isEmpty());
    EXPECT_FALSE(detail.value("hkd_cny_rate").toString().isEmpty());
}

TEST(DemoStockHeader, DemoDataGiveOneHongKongStockThreeTimesFinancingAndTheFuturesTheirMargins)
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
    ASSERT_TRUE(data) << error.toStdString();
    int financed = 0;
    int futures = 0;
    for (const Instrument& instrument : data->instruments) {
        financed += instrument.detail.value("loan_rate").toString() == QLatin1String("3");
        futures += instrument.detail.value("basic_deposit").toObject().contains(QLatin1String("initial"));
    }
    EXPECT_EQ(financed, 1);
    EXPECT_GE(futures, 1);
}

} // namespace
