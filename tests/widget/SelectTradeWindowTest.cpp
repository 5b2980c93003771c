// The trade-account overlay over the accounts of a real login reply: which rows it lists,
// whether it asks, what it reports, and how rows select.
#include "CAccountItem.h"
#include "CSelectTradeWindow.h"
#include "CUserMngCenter.h"
#include "FrameTestSupport.h"
#include "LoginBackEnd.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using WidgetTest::Account;
using WidgetTest::LoginBackEnd;
using WidgetTest::LoginReply;

// Stores the accounts of one login reply in the user service.
void LogIn(const QList<QJsonObject>& accounts)
{
    // The reply has to be in place before Login sends its request.
    LoginBackEnd::Get().StartTest(LoginReply(accounts));
    bool done = false;
    // Connected before Login, so that even an immediate answer is noticed.
    const QMetaObject::Connection watch =
        QObject::connect(CUserMngCenter::GetInstance(), &CUserMngCenter::SigLogin, [&done] { done = true; });
    UserMngRequest::STLogin login;
    login.region = "86";
    login.mobile = "13912345678";
    login.password = "pw";
    CUserMngCenter::GetInstance()->Login(login);
    // The login is asynchronous; the wait keeps the event loop running for up to 15 seconds until
    // SigLogin arrives.
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 15000));
    QObject::disconnect(watch);
}

// Joins a row's broker, account type and account number, so that one comparison covers all three
// labels, as in "KestHongKong 证券|保证金账户|HK-1".
QString Texts(CAccountItem* item)
{
    return item->findChild<QLabel*>("brokerLbe")->text() + '|' + item->findChild<QLabel*>("chnLbe")->text() + '|'
           + item->findChild<QLabel*>("engLbe")->text();
}

struct FillCase
{
    const char* name;
    QList<QJsonObject> accounts;
    std::vector<int> rows; // shown, in kind order
    bool shown;
    std::vector<int> reported; // SigTradeSelected at once
};

// The rows follow from the accounts that have a number. Two of them open the overlay and report
// nothing until the user confirms. A single one is reported at once without asking, as in the
// second case, where KestInternational has an empty number and only kind 2 is left. With none,
// kind 0 is reported and the overlay stays hidden.
TEST(SelectTradeWindowTest, ListsTheKindsWithAnAccountAndAsksOnlyWhenThereIsAChoice)
{
    const FillCase cases[] = {
        {"kinds 1 and 3", {Account("KestSaxo", "u", "t", "SX-3", "M"), Account("KestHongKong", "u", "t", "HK-1")},
         {1, 3}, true, {}},
        {"only kind 2", {Account("KestInternational", "u", "t", ""), Account("KestInteractive", "u", "t", "IB-2")},
         {2}, false, {2}},
        {"no account number", {Account("KestHongKong", "u", "t", "")}, {}, false, {0}},
        {"no reply at all", {}, {}, false, {0}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(c.accounts);
        QWidget host;
        host.resize(759, 480);
        host.show();
        auto* overlay = new CSelectTradeWindow(&host);
        // Hidden first, so that a visible overlay afterwards can only be the work of FillAccounts.
        overlay->hide();
        std::vector<int> reported;
        QObject::connect(overlay, &CSelectTradeWindow::SigTradeSelected,
                         [&reported](EmBroker broker) { reported.push_back(broker); });
        overlay->FillAccounts();
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(overlay->isVisible(), c.shown);
        std::vector<int> rows;
        for (int kind = 0; kind <= 3; ++kind)
            if (overlay->Item(kind)->isVisibleTo(overlay))
                rows.push_back(kind);
        EXPECT_EQ(rows, c.rows);
        if (!c.rows.empty()) {
            // The first row in kind order is preselected, even when the overlay is never shown. In
            // the first case that is kind 1, although the reply lists the kind 3 account first.
            EXPECT_EQ(overlay->GetSelected(), c.rows.front());
            EXPECT_TRUE(overlay->Item(c.rows.front())->IsSelected());
        }
        if (c.shown) {
            // Kind 1 above kind 3; Return confirms the preselected one.
            EXPECT_LT(overlay->Item(1)->mapTo(overlay, QPoint()).y(), overlay->Item(3)->mapTo(overlay, QPoint()).y());
            QTest::keyClick(overlay, Qt::Key_Return);
            // Nothing was reported before the key press, so the list holds just the confirmed
            // kind.
            EXPECT_EQ(reported, std::vector<int>({1}));
            EXPECT_FALSE(overlay->isVisible());
        }
    }
}

TEST(SelectTradeWindowTest, RowsShowTheirTypeAndSelectOneAtATime)
{
    // The last argument is the account type: C shows as 现金账户, M as 保证金账户, and X, which is not
    // known, leaves the middle text empty.
    LogIn({Account("KestInternational", "u", "t", "IN-0", "C"), Account("KestHongKong", "u", "t", "HK-1", "M"),
           Account("KestSaxo", "u", "t", "SX-3", "X")});
    QWidget host;
    host.resize(759, 480);
    host.show();
    auto* overlay = new CSelectTradeWindow(&host);
    overlay->FillAccounts();
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_EQ(Texts(overlay->Item(0)), QStringLiteral("KestInternational 证券|现金账户|IN-0"));
    EXPECT_EQ(Texts(overlay->Item(1)), QStringLiteral("KestHongKong 证券|保证金账户|HK-1"));
    EXPECT_EQ(Texts(overlay->Item(3)), QStringLiteral("KestSaxo 证券||SX-3")) << "an unknown type shows no text";

    auto selection = [overlay] {
        std::vector<bool> selected;
        // Kind 2 has no account here and is left out. A row counts as selected only when
        // IsSelected and its "_selected" property both say so, which catches the two drifting
        // apart.
        for (int kind : {0, 1, 3})
            selected.push_back(overlay->Item(kind)->IsSelected() && overlay->Item(kind)->property("_selected").toBool());
        return selected;
    };
    EXPECT_EQ(selection(), std::vector<bool>({true, false, false}));
    QTest::mouseClick(overlay->Item(0), Qt::LeftButton); // again: stays selected
    // The radio button lies inside the row and takes the click itself; it must not switch the row
    // off either.
    QTest::mouseClick(overlay->Item(0)->findChild<QRadioButton*>("radioBtn"), Qt::LeftButton);
    EXPECT_EQ(selection(), std::vector<bool>({true, false, false}));
    QTest::mouseClick(overlay->Item(3), Qt::LeftButton);
    // Selecting kind 3 has to clear kind 0, since only one row may be selected.
    EXPECT_EQ(selection(), std::vector<bool>({false, false, true}));
    EXPECT_EQ(overlay->GetSelected(), 3);
}

} // namespace
