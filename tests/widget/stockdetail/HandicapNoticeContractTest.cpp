/*
 * Drives the notice strip and the contract tab from a scripted HTTP back end. Setting the global
 * instrument makes the handicap object ask for the stock detail; a notice in the reply goes to the
 * strip, while a future's detail leads to a second request for its contract terms, which fill the
 * tab. Replies arrive asynchronously, so the tests wait for a visible result or a logged request
 * before they check anything else. Both widgets borrow the fixture's handicap object and must be
 * gone before it is.
 */
#include "CContractInfoWnd.h"
#include "CGlobalVar.h"
#include "CQuoteFactory.h"
#include "CRequestObj.h"
#include "CQuoteNoticeWnd.h"
#include "SideBarWorld.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using QuoteListTest::SideBarWorld;

// Wraps the data in the envelope of a successful reply, with status 0.
HttpReply Accepted(const QJsonObject& data)
{
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", data}};
    return HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// What a label shows, markup resolved.
QString Plain(const QLabel* label)
{
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    // Parsing turns a line break tag into a newline and escaped brackets back into characters. A
    // real script element would leave no text, so a literal one in the result proves that the
    // label escaped it.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

constexpr const char* kDetailPath = "/quote/detail";
constexpr const char* kContractPath = "/quote/contract";

// Stock details by symbol: three Hong Kong stocks with two, one and no notices; two
// futures of the futures market group, HSI2412 (Hang Seng, HKEX) and GC2502 (gold, COMEX).
// Contracts: HSI2412 with day and night hours and markup in its underlying, GC2502 with
// hours in one part.
class HandicapNoticeContract : public SideBarWorld
{
protected:
    void SetUp() override
    {
        SideBarWorld::SetUp();
        LogInLevel("2");
        // A handicap object of the test's own: the world stops the shared one.
        source.reset(CQuoteFactory::CreateObj(REQUEST_HANDICAP));
        // A fatal failure in SetUp skips the test body, so no widget is built on a null object;
        // TearDown still runs and copes with null.
        ASSERT_NE(source, nullptr);
        users().route("POST", kDetailPath, [](const HttpRequestRecord& r) {
            const QString symbol = r.form().value("symbol");
            QJsonObject detail{{"symbol", symbol}, {"name", symbol}};
            // Two notices, of which the strip is expected to show the first, with its tags and
            // ampersand as typed.
            if (symbol == "0001")
                detail.insert("quote_notice", QJsonArray{"<b>停牌</b> & 复牌通知", "第二条"});
            if (symbol == "0002")
                detail.insert("quote_notice", QJsonArray{"派息通知"});
            if (symbol == "HSI2412") {
                detail.insert("market", "HKEX");
                detail.insert("future_type", "HSI");
            }
            if (symbol == "GC2502") {
                detail.insert("market", "COMEX");
                detail.insert("future_type", "GC");
            }
            return Accepted(detail);
        });
        users().route("POST", kContractPath, [](const HttpRequestRecord& r) {
            const bool hsi = r.form().value("symbol") == "HSI2412";
            // "###" parts the two trading sessions, which the tab puts on lines of their own. "--"
            // stands for no first-notice date and hides that row.
            return Accepted({{"market_name", hsi ? "香港期货交易所" : "纽约商品交易所"},
                             {"currency_type", hsi ? "港元" : "美元"},
                             {"relate_stock_name", hsi ? "<script>alert(1)</script>" : "黄金"},
                             {"trade_time", hsi ? "09:15-16:30###17:15-03:00" : "18:00-17:00"},
                             {"first_notice_date", hsi ? "--" : "2025-01-31"}});
        });
        // Comes last so that requests made while logging in do not count in the tests.
        users().clearRequests();
    }

    void TearDown() override
    {
        // The object goes first, while the world it works in still stands. The widgets are locals
        // of the test body and are already destroyed by now.
        source.reset();
        SideBarWorld::TearDown();
    }

    static QList<HttpRequestRecord> ContractRequests()
    {
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord& r : users().requests())
            if (r.path == kContractPath)
                found << r;
        return found;
    }

    static void Show(const char* exchange, const char* code)
    {
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(exchange, code));
    }

    std::unique_ptr<CRequestObj> source;
};

TEST_F(HandicapNoticeContract, TheNoticeIsShownReplacedAndHiddenAsPlainText)
{
    QWidget holder;
    auto* notice = new CQuoteNoticeWnd(&holder, source.get());
    holder.resize(330, 40);
    holder.show();
    // A child is visible only when its parent is, so the holder must be on screen before the
    // strip's own state can be read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    EXPECT_FALSE(notice->isVisible());

    Show("HKSE", "0001");
    ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->Notice()->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice->Notice()->text(), "<b>停牌</b> & 复牌通知");
    EXPECT_TRUE(notice->findChild<QPushButton*>("iconBtn")->isVisible());

    Show("HKSE", "0002");
    // Waits for the text, as the strip is still visible from the stock before and visibility would
    // pass at once.
    ASSERT_TRUE(WaitFor([&] { return notice->Notice()->text() == "派息通知"; }));
    EXPECT_TRUE(notice->isVisible());

    // This stock's reply has no quote_notice field at all, which must hide the strip.
    Show("HKSE", "0003");
    ASSERT_TRUE(WaitFor([&] { return !notice->isVisible(); }));
}

TEST_F(HandicapNoticeContract, TheContractTabShowsTheTermsOfTheShownFuture)
{
    CContractInfoWnd* contract = new CContractInfoWnd(nullptr, source.get());
    // Without a parent the tab needs an owner, which also deletes it when an ASSERT leaves the
    // test early.
    std::unique_ptr<QWidget> owner(contract);
    contract->resize(330, 500);
    contract->show();
    // Before the first reply the first-notice row stands.
    EXPECT_FALSE(contract->Caption(CContractInfoWnd::kFirstNoticeRow)->isHidden());

    Show("HKEX", "HSI2412");
    // The exchange name marks the arrival of the contract reply; the other rows are read only
    // after it.
    ASSERT_TRUE(WaitFor([&] { return Plain(contract->Value(0)) == "香港期货交易所"; }));
    ASSERT_EQ(ContractRequests().size(), 1);
    // The request names the futures market group, "FU", not the "HKEX" the instrument was set
    // with.
    EXPECT_EQ(ContractRequests().first().form(),
              (QMap<QString, QString>{{"token", kToken}, {"symbol", "HSI2412"}, {"exchange", "FU"}}));
    EXPECT_EQ(Plain(contract->Caption(0)), "所属交易所");
    EXPECT_EQ(Plain(contract->Value(CContractInfoWnd::kHoursRow)), "09:15-16:30\n17:15-03:00");
    EXPECT_EQ(Plain(contract->Value(2)), "<script>alert(1)</script>"); // literally, never run as markup
    EXPECT_TRUE(contract->Value(CContractInfoWnd::kFirstNoticeRow)->isHidden());
    EXPECT_TRUE(contract->Tip(CContractInfoWnd::kFirstNoticeRow)->isHidden());
    EXPECT_EQ(contract->Tip(4)->toolTip(), "指每张期货合约对应多少数量的标的资产。");
    EXPECT_EQ(contract->Tip(0), nullptr);

    // Gold: hours in one part, the first-notice row shown.
    Show("COMEX", "GC2502");
    ASSERT_TRUE(WaitFor([&] { return Plain(contract->Value(0)) == "纽约商品交易所"; }));
    EXPECT_EQ(Plain(contract->Value(CContractInfoWnd::kHoursRow)), "18:00-17:00");
    EXPECT_FALSE(contract->Value(CContractInfoWnd::kFirstNoticeRow)->isHidden());
    EXPECT_EQ(Plain(contract->Value(CContractInfoWnd::kFirstNoticeRow)), "2025-01-31");
    // One request for each future so far; the return to gold below must not add a third.
    ASSERT_EQ(ContractRequests().size(), 2);

    // A stock leaves the panel as it is; the same future again is filled without a request.
    Show("HKSE", "0003");
    // Nothing on the tab changes for a stock, so the logged detail request is the only sign that
    // the switch was handled.
    ASSERT_TRUE(WaitFor([&] {
        for (const HttpRequestRecord& r : users().requests())
            if (r.path == kDetailPath && r.form().value("symbol") == "0003")
                return true;
        return false;
    }));
    // Leaves time for the reply to arrive and, wrongly, change the tab.
    QTest::qWait(200); // the panel stays as it is
    EXPECT_EQ(Plain(contract->Value(0)), "纽约商品交易所");
    // Empties the log so that the next wait is met by a new request, the detail of the future, and
    // any contract request found later belongs to this switch.
    users().clearRequests();
    Show("COMEX", "GC2502");
    ASSERT_TRUE(users().waitForRequests(1));
    QTest::qWait(300); // no contract request follows

    EXPECT_TRUE(ContractRequests().isEmpty());
    EXPECT_EQ(Plain(contract->Value(CContractInfoWnd::kHoursRow)), "18:00-17:00");
}

} // namespace
