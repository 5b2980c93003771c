/*
 * Renders account panels and the risk tip popup for several account kinds, checks them for
 * expected texts and clipped children, and saves a picture of each. A column case logs in to a
 * back end shared by the tests, takes panels from the registry, feeds position amounts and one
 * JSON reply, and waits for the refresh before drawing. The login has to come first because detail
 * panels take their kind from the current account.
 */
#include "AccountWorld.h"
#include "CGlobalVar.h"
#include "ModalAnswerer.h"
#include "CAccountBaseWnd.h"
#include "CAccountIocMgr.h"
#include "CBaseAccountObserver.h"
#include "CBaseDetailWnd.h"
#include "CSafeGradeTipDialog.h"
#include "CStyleSheet.h"
#include "DelayRequest.h"
#include "KestConfig.h"
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestTest::ChildShownWithin;
using KestTest::IsNotBlank;
using KestTest::ShowsText;

class AccountPanelsScreenshots : public ::testing::Test
{
protected:
    // Style sheet, colour mode and request pause live in singletons that outlast a test, so they
    // are set anew each time.
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        KestConfig::getInstance()->Init();
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50));
    }
    // The style sheet belongs to the application object and would otherwise carry over into later
    // tests of the same process.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Shows a widget, lets its layout settle and returns what it draws. Exposure is checked with
    // EXPECT because the fatal ASSERT macros need a function returning void.
    static QImage Shown(QWidget* widget)
    {
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        // Laying out a parent can post new layout requests for its children, so delivery is
        // repeated before the picture is taken.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        return widget->grab().toImage();
    }

    WidgetTrade::TradeBackEnd& backEnd = WidgetTrade::TradeBackEnd::Get();
};

// The trade page's account column per account kind, as the registry gives it: the summary
// strip, the ST risk strip and the detail panel, after one reply.
TEST_F(AccountPanelsScreenshots, AccountColumnPerKind)
{
    // The replies are chosen so that shown texts can be traced to their input. In the ST case
    // 215,579.50 equals total_avail_cash 120000 plus the 96000 and -420.5 emitted as position
    // amounts, and the 65.4 shown as high risk lies between the thresholds 50 and 80. In the IB
    // case safe_grade 0 with night_wind -120 is expected to read as safe with overnight risk.
    const struct
    {
        int kind;
        const char* type;
        const char* path;
        void (CTradeStep::*refresh)();
        QJsonObject reply;
        const char* name;
        QStringList texts;
    } cases[] = {
        {0, "C", "/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh,
         {{"avail_pp", "86000"}, {"total_avail_cash", "52300.5"}, {"used_pp", "1200"}, {"rate", "7.8"}},
         "account_column_standard", {"现金账户", "净资产(港元)：", "52,300.50"}},
        {1, "M", "/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh,
         {{"avail_pp", "186000"}, {"total_avail_cash", "98000"}, {"used_pp", "0"}, {"used_margin_value", "2500"},
          {"rate", "7.8"}},
         "account_column_global", {"保证金账户", "持仓盈亏：", "股票抵押额：", "2,500.00"}},
        {2, "M", "/portfolioIB", &CTradeStep::Signal_Account_Info_Refresh,
         {{"safe_grade", "0"}, {"night_wind", "-120"}, {"base_ccy", "USD"}, {"arrears", "1"}, {"total_avail_cash", "30500"},
          {"avail_pp", "61000"}},
         "account_column_ib", {"安全(隔夜有风险)", "有", "净资产(美元)：", "30,500.00"}},
        {3, "M", "/portfolioST", &CTradeStep::Signal_Trade_Detail_Refresh,
         {{"margin_pct", "65.4"}, {"first_threshold", "50"}, {"second_threshold", "80"},
          {"total_asset_cash", "250000"}, {"total_avail_cash", "120000"}, {"base_ccy_name", "港元"}},
         "account_column_st", {"高风险", "65.40%", "净资产(港元)：", "215,579.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetAccount::LogIn(backEnd, c.kind, c.type, QStringLiteral("Kest证券"));
        WidgetAccount::LoadTradeSettings(backEnd, {QJsonObject{{"code", "USD"}, {"value", "美元"}}});
        CAccountIocMgr* registry = CAccountIocMgr::GetInstance();
        // The test owns the observer. Being declared before the column, it is destroyed after it,
        // so the panels go while their observer still exists.
        std::unique_ptr<CBaseAccountObserver> observer(registry->ResolveObserver(c.kind));
        WidgetAccount::RefreshCounter counter(c.kind);
        QWidget column;
        column.setFixedWidth(300);
        column.setStyleSheet(QStringLiteral("QWidget#column{background-color:#0F1116;}"));
        column.setObjectName(QStringLiteral("column"));
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* strip = new CAccountBaseWnd(&column);
        strip->RefreshUI();
        layout->addWidget(strip);
        // The risk strip is optional: where the registry gives null, the column holds just the
        // summary strip and the detail panel.
        if (QWidget* risk = registry->ResolveWidget(c.kind, AccountIoc_SafeGradeWnd)) {
            risk->setParent(&column);
            layout->addWidget(risk);
        }
        CBaseDetailWnd* detail = registry->ResolveDetailWnd(c.kind, AccountIoc_DetailWnd);
        ASSERT_NE(detail, nullptr);
        detail->setParent(&column);
        layout->addWidget(detail);
        layout->addStretch();

        // Position amounts are sent before the reply, so they are in place when the awaited
        // refresh runs.
        emit CGlobalVar::GetInstance()->Signal_PositionAmount(128400, 30000, -8000, 2350.75);
        emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(96000, 5000, -2000, 1800, -420.5);
        backEnd.ServeJson(c.path, c.reply);
        // The popup of an account at risk is the subject of its own pictures.
        WidgetTest::ModalAnswerer answerer;
        ASSERT_TRUE(WidgetAccount::RefreshAndWait(backEnd, c.path, c.refresh, counter));
        const QImage picture = Shown(&column);
        EXPECT_TRUE(IsNotBlank(picture));
        const QRect whole(QPoint(0, 0), picture.size());
        EXPECT_TRUE(KestTest::IsShownWithin(strip, &column, whole));
        EXPECT_TRUE(KestTest::IsShownWithin(detail, &column, whole));
        for (QLabel* value : detail->findChildren<QLabel*>(QStringLiteral("value"))) {
            if (!value->isHidden()) {
                EXPECT_TRUE(KestTest::IsShownWithin(value, &column, whole)) << value->text().toStdString();
            }
        }
        for (const QString& text : c.texts)
            EXPECT_TRUE(ShowsText(&column, text, true)) << text.toStdString();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(c.name)).isEmpty());
    }
}

TEST_F(AccountPanelsScreenshots, TipPopup)
{
    const struct
    {
        int kind;
        int grade;
        const char* name;
        const char* text;
    } cases[] = {{2, 0, "account_risk_tip_0", "安全"}, {3, 3, "account_risk_tip_3", "极高风险"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The popup is given just a grade, so the account kind has to be set by logging in before
        // it is built.
        WidgetAccount::LogIn(backEnd, c.kind);
        CSafeGradeTipDialog popup;
        popup.SetSafeGrade(c.grade);
        const QImage picture = Shown(&popup);
        // The picture is measured in device pixels, so this size holds at a device pixel ratio of
        // 1.
        EXPECT_EQ(picture.size(), QSize(340, 243));
        EXPECT_TRUE(IsNotBlank(picture));
        const QRect whole(QPoint(0, 0), picture.size());
        for (const char* name : {"safeBtn", "textLbe", "descText", "sureBtn", "cancelBtn"})
            EXPECT_TRUE(ChildShownWithin(&popup, QLatin1String(name), whole)) << name;
        EXPECT_TRUE(ShowsText(&popup, QString::fromUtf8(c.text)));
        EXPECT_TRUE(ShowsText(&popup, QStringLiteral("账户风险提示")));
        EXPECT_TRUE(ShowsText(&popup, QStringLiteral("存入资金")));
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(c.name)).isEmpty());
        popup.close();
    }
}

} // namespace
