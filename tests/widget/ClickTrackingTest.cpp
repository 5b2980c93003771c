/*
 * Checks the click events that reach the analytics queue and, separately, how mouse tracking
 * spreads through a widget tree. Each event test sends one event and takes it back with OnlyEvent,
 * which also empties the queue for the next round, then compares its name and properties. Contract
 * clicks draw on the shown instrument and the current page as well, both held by process-wide
 * objects that the test sets before it sends.
 */
#include "AnalyticsQueueTest.h"
#include "CClickTracking.h"
#include "CDeployCfg.h"
#include "CGlobalVar.h"
#include "CMouseTracking.h"
#include "CPathMgr.h"
#include "CStepManager.h"
#include "FrameTestSupport.h"
#include "tcglobalvar.h"

#include <QJsonObject>
#include <QLabel>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Click events as the analytics queue holds them; the page steps start anew in each test.
class ClickTrackingTest : public WidgetTest::AnalyticsQueueTest
{
protected:
    void TearDown() override
    {
        // The step manager outlives the test, so without the reset the last page visited would
        // still be current in the next one.
        CStepManager::GetInstance()->ResetStep();
        AnalyticsQueueTest::TearDown();
    }
};

TEST_F(ClickTrackingTest, EventsAreNamedByTheirIndexAndCarryTheCallersTexts)
{
    // Indexes 0 to 5 have names. Just outside, 6 and -1 still queue an event, but with an empty
    // name.
    const struct
    {
        int index;
        const char* name;
    } cases[] = {
        {0, "login_trade_option"}, {1, "Rinformation"}, {2, "left_trade_menu"}, {3, "IB_left_trade_menu"},
        {4, "trade_plate"},        {5, "ipo"},          {6, ""},                {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The texts hold Chinese characters, a grouped number, quotes and markup signs, and must
        // arrive unchanged: "2,000" stays a string and does not become the number 2000.
        CClickTracking::GetInstance()->SendEvent(
            c.index, {{QStringLiteral("click_name"), QStringLiteral("认购操作")},
                      {QStringLiteral("click_num"), QStringLiteral("2,000")},
                      {QStringLiteral("contract"), QStringLiteral("\"09988\" & <HK>")}});
        const std::optional<QJsonObject> event = OnlyEvent();
        // Stops the test here when there is no event, since reading through an empty optional is
        // undefined.
        ASSERT_TRUE(event);
        EXPECT_EQ(event->value(QStringLiteral("event")).toString(), QString::fromUtf8(c.name));
        const QJsonObject properties = Properties(*event);
        EXPECT_EQ(properties.value(QStringLiteral("click_name")), QJsonValue(QStringLiteral("认购操作")));
        EXPECT_EQ(properties.value(QStringLiteral("click_num")), QJsonValue(QStringLiteral("2,000")));
        EXPECT_EQ(properties.value(QStringLiteral("contract")), QJsonValue(QStringLiteral("\"09988\" & <HK>")));
    }

    // Without texts the event is still queued, and nothing of the earlier calls' texts clings to
    // it.
    CClickTracking::GetInstance()->SendEvent(4, {});
    const std::optional<QJsonObject> bare = OnlyEvent();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->value(QStringLiteral("event")).toString(), QStringLiteral("trade_plate"));
    EXPECT_FALSE(Properties(*bare).contains(QStringLiteral("click_name")));
}

TEST_F(ClickTrackingTest, ContractClicksNameTheShownInstrumentAndThePage)
{
    // The exchange of this key is expected back as contact_type and the code as contract.
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("00700")));
    const struct
    {
        int pageType;
        const char* entrance; // null: none
    } cases[] = {
        {0, "行情列表"},
        {1, "个股详情"},
        {2, nullptr},
        {3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageType);
        PageConf step;
        step.pageType = c.pageType;
        // Makes this page the current one. Only page types 0 and 1 lead to an entrance; for 2 and
        // 3 the property is left out rather than sent empty.
        CStepManager::GetInstance()->GoStep(step);

        // The caller passes contract and contact_type as well, to show that the instrument wins:
        // "caller's" gives way to 00700 and HKSE, while click_module passes through.
        CClickTracking::GetInstance()->SendContractClick({{QStringLiteral("click_module"), QStringLiteral("添加自选")},
                                                          {QStringLiteral("contract"), QStringLiteral("caller's")},
                                                          {QStringLiteral("contact_type"), QStringLiteral("caller's")}});
        const std::optional<QJsonObject> event = OnlyEvent();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->value(QStringLiteral("event")).toString(), QStringLiteral("Rinformation"));
        const QJsonObject properties = Properties(*event);
        EXPECT_EQ(properties.value(QStringLiteral("click_module")), QJsonValue(QStringLiteral("添加自选")));
        EXPECT_EQ(properties.value(QStringLiteral("contact_type")), QJsonValue(QStringLiteral("HKSE")));
        EXPECT_EQ(properties.value(QStringLiteral("contract")), QJsonValue(QStringLiteral("00700")));
        if (c.entrance)
            EXPECT_EQ(properties.value(QStringLiteral("entrance")), QJsonValue(QString::fromUtf8(c.entrance)));
        else
            EXPECT_FALSE(properties.contains(QStringLiteral("entrance")));
    }
}

TEST(MouseTracking, ReachesEveryWidgetBelowAndNothingElse)
{
    EXPECT_EQ(CMouseTracking::GetInstance(), CMouseTracking::GetInstance());
    QWidget root;
    auto* box = new QVBoxLayout(&root);
    auto* child = new QWidget;
    auto* childBox = new QVBoxLayout(child);
    auto* grandchild = new QLabel;
    childBox->addWidget(grandchild);
    box->addWidget(child);
    auto* hidden = new QLabel(&root);
    // Tracking must not depend on visibility, so one widget is hidden explicitly.
    hidden->hide();
    // A timer is a child too but no widget, so a walk over the children has to pass over it.
    new QTimer(&root);
    auto* holder = new QObject(&root); // a child that is no widget
    QWidget outside;

    CMouseTracking::GetInstance()->EnableMouseTracking(&root);
    // A null root is accepted and changes nothing.
    CMouseTracking::GetInstance()->EnableMouseTracking(nullptr);
    for (QWidget* w : {&root, child, static_cast<QWidget*>(grandchild), static_cast<QWidget*>(hidden)})
        EXPECT_TRUE(w->hasMouseTracking()) << w->metaObject()->className();
    EXPECT_FALSE(outside.hasMouseTracking());
    EXPECT_EQ(holder->parent(), &root);
}

} // namespace
