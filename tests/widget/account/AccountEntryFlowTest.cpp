#include "AccountEstablishStatus.h"
#include "CGlobalSignal.h"
#include "CMainWindow.h"
#include "CPopupWndCenter.h"
#include "CTradeSTCashInLoin.h"
#include "CUrlCfg.h"
#include "LogRecorder.h"
#include "STAccountPayTips.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using WidgetTrade::TradeBackEnd;

constexpr int kWaitMs = 30000;

QList<QWidget*> Visible(const QString& objectName)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == objectName && widget->isVisible())
            found << widget;
    return found;
}

template <class Window>
QList<Window*> VisibleOf()
{
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            found << window;
    return found;
}

// The main window's way from the trade button to the account popups and on to the trade
// password, against the trading back end on loopback.
class AccountEntryFlowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CloseAll();
        CUrlCfg::GetInstance()->LoadCfgFromData(R"({"open_account": ""})");
    }

    static void CloseAll()
    {
        for (const char* name : {"trade_ST_CashIn", "trade_login_window", "trade_main_window", "AccountEstablishStatus"})
            for (QWidget* window : Visible(QLatin1String(name)))
                window->close();
        for (CTradeSTCashInLoin* window : VisibleOf<CTradeSTCashInLoin>())
            window->close();
        QApplication::processEvents();
    }

    void ClickTrade(CMainWindow& main)
    {
        QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("TradeBtn")), Qt::LeftButton);
    }
};

TEST_F(AccountEntryFlowTest, MainWindowRegistersTheStatusPopup)
{
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(2, "tok"));
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    auto* status = qobject_cast<AccountEstablishStatus*>(CPopupWndCenter::GetInstance()->GetWnd(AccountEstablishStatus::kPopupId));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->parentWidget(), nullptr);
    EXPECT_FALSE(status->isVisible());
}

TEST_F(AccountEntryFlowTest, SaxoPayInTipsLeadToTheFirstLoginStepsOnlyWhenAsked)
{
    const struct
    {
        const char* hasCashIn;
        const char* firstLogin;
        bool tips;
        bool firstLoginSteps;
    } cases[] = {
        {"0", "1", true, true},
        {"0", "0", true, false},
        {"1", "1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hasCashIn) + "/" + c.firstLogin);
        CloseAll();
        QJsonObject account = WidgetTrade::Account(3, "tok-st");
        account.insert(QStringLiteral("trade_account"), QStringLiteral("S6600012345"));
        account.insert(QStringLiteral("email"), QStringLiteral("st@example.invalid"));
        TradeBackEnd::Get().StartTest(account);
        TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", c.hasCashIn},
                                                      {"first_login", c.firstLogin},
                                                      {"notice", "notice"},
                                                      {"info", QJsonArray{QJsonObject{{"label", "银行"}, {"name", "汇丰"}}}}});
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        ClickTrade(main);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashInfoST"));
        EXPECT_EQ(TradeBackEnd::Get().LastForm("/cashInfoST").value(QStringLiteral("token")), QStringLiteral("tok-st"));
        if (!c.tips) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("trade_login_window")).isEmpty(); }, kWaitMs));
            EXPECT_TRUE(Visible(QStringLiteral("trade_ST_CashIn")).isEmpty());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("trade_ST_CashIn")).isEmpty(); }, kWaitMs));
        // A second press while the tips are open does not open a second one.
        ClickTrade(main);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashInfoST", 2));
        QTest::qWait(50);
        const QList<QWidget*> tips = Visible(QStringLiteral("trade_ST_CashIn"));
        ASSERT_EQ(tips.size(), 1);
        EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());

        tips.front()->findChild<QPushButton*>(QStringLiteral("loginBtn"))->click();
        QApplication::processEvents();
        const QList<CTradeSTCashInLoin*> steps = VisibleOf<CTradeSTCashInLoin>();
        if (!c.firstLoginSteps) {
            EXPECT_TRUE(steps.isEmpty());
            EXPECT_EQ(Visible(QStringLiteral("trade_login_window")).size(), 1);
            continue;
        }
        ASSERT_EQ(steps.size(), 1);
        EXPECT_EQ(steps.front()->findChild<QLabel*>(QStringLiteral("labelcontent5"))->text(), QStringLiteral("S6600012345"));
        EXPECT_EQ(steps.front()->findChild<QLabel*>(QStringLiteral("labelcontent6"))->text(),
                  QStringLiteral("st@example.invalid"));
        EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());
        steps.front()->findChild<QPushButton*>(QStringLiteral("loginBtn"))->click();
        EXPECT_EQ(Visible(QStringLiteral("trade_login_window")).size(), 1);
    }
}

TEST_F(AccountEntryFlowTest, FailedCashInformationOpensNothing)
{
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(3, "tok-st"));
    TradeBackEnd::Get().Serve("/cashInfoST", KestTest::HttpReply::json("{not json", 500));
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    KestTest::LogRecorder log;
    ClickTrade(main);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashInfoST"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Messages().join('\n').contains(QLatin1String("CashInfoReply------err:")); },
                                kWaitMs));
    QTest::qWait(50);
    EXPECT_TRUE(Visible(QStringLiteral("trade_ST_CashIn")).isEmpty());
    EXPECT_TRUE(Visible(QStringLiteral("trade_main_window")).isEmpty());
}

TEST_F(AccountEntryFlowTest, UserWithoutTradeAccountSeesTheOpeningStatus)
{
    const char* const token = "tok+open&=x";
    const struct
    {
        const char* name;
        QJsonObject data;
        int status;
        const char* button;
    } cases[] = {
        {"no record", {{"recommend_broker", "KestInteractive"}, {"account_lists", QJsonArray{}}}, 1, "立即开户"},
        {"in progress",
         {{"recommend_broker", "KestInteractive"},
          {"account_lists", QJsonArray{QJsonObject{{"broker", "KestInteractive"}, {"status_num", 2}}}}},
         2,
         "开户中"},
        {"opened",
         {{"recommend_broker", "KestInteractive"},
          {"account_lists", QJsonArray{QJsonObject{{"broker", "KestInteractive"}, {"status_num", 5}}}}},
         3,
         "开户中"},
    };
    CUrlCfg::GetInstance()->LoadCfgFromData(R"({"open_account": "https://open.example/h5"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject account = WidgetTrade::Account(1, token);
        account.insert(QStringLiteral("trade_account"), QString());
        TradeBackEnd::Get().StartTest(account);
        TradeBackEnd::Get().ServeJson("/OpenAccount", c.data);
        CGlobalSignal::GetInstance()->SetIsFastTradeReq(true); // the flag changes nothing here
        KestTest::LogRecorder log;
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        emit CGlobalSignal::GetInstance()->Signal_FastTrade();
        CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/OpenAccount"));
        ASSERT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("AccountEstablishStatus")).isEmpty(); }, kWaitMs));
        auto* status = qobject_cast<AccountEstablishStatus*>(Visible(QStringLiteral("AccountEstablishStatus")).front());
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->openStatus(), c.status);
        EXPECT_EQ(status->findChild<QPushButton*>(QStringLiteral("sureBtn"))->text(), QString::fromUtf8(c.button));
        const QUrl address(status->openUrl());
        EXPECT_EQ(address.adjusted(QUrl::RemoveQuery).toString(), QStringLiteral("https://open.example/h5/saxo/"));
        const QUrlQuery query(address);
        EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
                  (QList<QPair<QString, QString>>{{"source", "KestPC"}, {"token", token}, {"broker", "KestInternational"}}));
        for (const QString& line : log.Messages())
            EXPECT_FALSE(line.contains(QLatin1String("tok+open"))) << line.toStdString();
        status->close();
    }

    // Not over a private link: the button only closes.
    CUrlCfg::GetInstance()->LoadCfgFromData(R"({"open_account": "http://open.example/h5"})");
    QJsonObject account = WidgetTrade::Account(3, token);
    account.insert(QStringLiteral("trade_account"), QString());
    TradeBackEnd::Get().StartTest(account);
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    ClickTrade(main);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("AccountEstablishStatus")).isEmpty(); }, kWaitMs));
    EXPECT_TRUE(qobject_cast<AccountEstablishStatus*>(Visible(QStringLiteral("AccountEstablishStatus")).front())->openUrl().isEmpty());
}

} // namespace
