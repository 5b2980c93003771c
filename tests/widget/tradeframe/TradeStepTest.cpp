/*
 * Checks which refresh signals the process-wide CTradeStep hub emits for its current page, both
 * when the page is set and when a refresh is asked for. RefreshSpies listens to nine signals at
 * once, so a test compares the full list of what was emitted and also catches an extra or repeated
 * signal. The hub keeps its page between tests, so the check of its initial state depends on
 * running before a page is set.
 */
#include "CTradeStep.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Signal = void (CTradeStep::*)();

// Set by every test that changes the hub's page, which lives once per process.
bool g_stepChanged = false;

// One spy per refresh signal; Emitted() names the signals emitted since construction.
class RefreshSpies
{
public:
    RefreshSpies()
    {
        CTradeStep* step = CTradeStep::GetInstance();
        for (const auto& [name, signal] : Signals())
            m_spies.push_back(std::make_unique<QSignalSpy>(step, signal));
    }

    // Names come in the order of the Signals() table, not in the order of emission. A signal
    // emitted twice is named twice, so a doubled refresh fails a comparison with a one-name list.
    std::vector<std::string> Emitted() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_spies.size(); ++i) {
            for (int n = 0; n < m_spies[i]->count(); ++n)
                names.push_back(Signals()[i].first);
        }
        return names;
    }

private:
    // The constructor fills m_spies in this table's order and Emitted() looks names up by the same
    // index, so the order must stay fixed while spies exist.
    static const std::vector<std::pair<std::string, Signal>>& Signals()
    {
        static const std::vector<std::pair<std::string, Signal>> all = {
            {"Signal_Trade_Detail_Refresh", &CTradeStep::Signal_Trade_Detail_Refresh},
            {"Signal_Suscribe_New_Refresh", &CTradeStep::Signal_Suscribe_New_Refresh},
            {"Signal_Suscribe_History_Refresh", &CTradeStep::Signal_Suscribe_History_Refresh},
            {"Signal_In_Money", &CTradeStep::Signal_In_Money},
            {"Signal_Out_Money", &CTradeStep::Signal_Out_Money},
            {"Signal_Money_Detail", &CTradeStep::Signal_Money_Detail},
            {"Signal_Exchange_Record_Refresh", &CTradeStep::Signal_Exchange_Record_Refresh},
            {"Signal_Account_Info_Refresh", &CTradeStep::Signal_Account_Info_Refresh},
            {"Signal_Currency_Exchange_Refresh", &CTradeStep::Signal_Currency_Exchange_Refresh},
        };
        return all;
    }

    // Held by pointer because a QSignalSpy is a QObject, which a vector could neither copy nor
    // move.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

using Names = std::vector<std::string>;

} // namespace

// First in this file, so that it sees the hub as the process made it.
TEST(TradeStep, BeforeAnyPageTheTradePageIsRefreshed)
{
    // Shuffled or repeated runs can get here after the page was set; the initial state is then
    // gone.
    if (g_stepChanged)
        GTEST_SKIP() << "another test changed the page first";
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_Trade);
    RefreshSpies spies;
    CTradeStep::GetInstance()->RefreshCurStep();
    EXPECT_EQ(spies.Emitted(), Names{"Signal_Trade_Detail_Refresh"});
}

TEST(TradeStep, EachPageEmitsItsOwnRefreshOnSetAndOnRefresh)
{
    struct Case
    {
        int step;
        const char* signal; // nullptr: none
    };
    const Case cases[] = {
        {SubMenu_Trade, "Signal_Trade_Detail_Refresh"},
        {SubMenu_HistoryEntrust, nullptr},
        {SubMenu_HistoryDeal, nullptr},
        {SubMenu_AccountInfo, "Signal_Account_Info_Refresh"},
        {SubMenu_CurrencyExchange, "Signal_Currency_Exchange_Refresh"},
        {SubMenu_ExchangeRecord, "Signal_Exchange_Record_Refresh"},
        {SubMenu_SubscribeNew, "Signal_Suscribe_New_Refresh"},
        {SubMenu_SubscribeHistory, "Signal_Suscribe_History_Refresh"},
        {SubMenu_InMoney, "Signal_In_Money"},
        {SubMenu_OutMoney, "Signal_Out_Money"},
        {SubMenu_MoneyDetail, "Signal_Money_Detail"},
        {SubMenu_ModifyPassword, nullptr},
        {SubMenu_ResetPassword, nullptr},
        {13, nullptr},
        {-1, nullptr},
    };
    CTradeStep* step = CTradeStep::GetInstance();
    // Stays set although the test ends on SubMenu_Trade again: the hub is no longer as the process
    // made it.
    g_stepChanged = true;
    for (const Case& c : cases) {
        const Names expected = c.signal ? Names{c.signal} : Names{};
        RefreshSpies onSet;
        // The cast lets 13 and -1 through: they must emit nothing, yet GetCurStep() must return
        // them unchanged.
        step->SetCurStep(ESubMenu(c.step));
        EXPECT_EQ(onSet.Emitted(), expected) << "SetCurStep(" << c.step << ")";
        EXPECT_EQ(step->GetCurStep(), c.step);

        // Fresh spies start at zero, so the signal from SetCurStep above is not counted for the
        // refresh.
        RefreshSpies onRefresh;
        step->RefreshCurStep();
        EXPECT_EQ(onRefresh.Emitted(), expected) << "RefreshCurStep after " << c.step;
    }
    // Keeps the last case, -1, from staying the current page for later tests.
    step->SetCurStep(SubMenu_Trade);
}
