/*
 * Presses the button of the account-opening status popup and follows the result through the
 * fixture's web server. The page is served first, the popup gets its address with the token in the
 * query, and the click must bring the page up in a CWebPopUp. The server's request records and the
 * captured log then show that the token reached the page's address and stayed out of the log.
 */
#include "AccountEstablishStatus.h"
#include "CPopupWndCenter.h"
#include "CWebPopUp.h"
#include "CWebView.h"
#include "LogRecorder.h"
#include "WebFixture.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The status popup's button opens the account-opening page in the web popup of id 3.
class AccountOpeningWebTest : public WebFixture
{
};

TEST_F(AccountOpeningWebTest, ButtonLoadsThePageInTheWebPopupAndCloses)
{
    ServeHtml(m_first, "/open/saxo/",
              "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>开户</title></head>"
              "<body>account opening</body></html>");
    QUrl address = m_first.url(QStringLiteral("/open/saxo/"));
    address.setQuery(QStringLiteral("source=KestPC&token=%1&broker=KestSaxo").arg(QLatin1String(kToken)));

    // Recording starts before the address is handed over, so a token logged from here up to the
    // check below is caught.
    KestTest::LogRecorder log;
    AccountEstablishStatus popup;
    popup.setOpenUrl(address.toString(QUrl::FullyEncoded));
    popup.show();
    popup.findChild<QPushButton*>(QStringLiteral("sureBtn"))->click();
    EXPECT_FALSE(popup.isVisible());

    auto* web = qobject_cast<CWebPopUp*>(CPopupWndCenter::GetInstance()->GetWnd(AccountEstablishStatus::kWebPopupId));
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->isVisible());
    EXPECT_EQ(web->size(), QSize(482, 680));
    EXPECT_EQ(web->windowTitle(), QStringLiteral("Kest交易开户"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const KestTest::HttpRequestRecord& request : m_first.requests())
                if (request.path == "/open/saxo/")
                    return true;
            return false;
        },
        kWaitMs));
    QSignalSpy finished(web->findChild<CWebView*>(), &CWebView::loadFinished);
    // The load may have ended before the spy existed, so the result of the wait is ignored and the
    // page text decides.
    finished.wait(kWaitMs);
    EXPECT_EQ(PageText(*web->findChild<CWebView*>()), QStringLiteral("account opening"));
    for (const KestTest::HttpRequestRecord& request : m_first.requests()) {
        if (request.path == "/open/saxo/") {
            EXPECT_EQ(request.form().value(QStringLiteral("token")), QLatin1String(kToken));
        }
    }
    for (const QString& line : log.Messages())
        EXPECT_FALSE(line.contains(QLatin1String(kToken))) << line.toStdString();

    // A second press loads into the same web popup.
    popup.show();
    popup.findChild<QPushButton*>(QStringLiteral("sureBtn"))->click();
    // The pointer must be the same as before: the popup is reused, not made anew.
    EXPECT_EQ(CPopupWndCenter::GetInstance()->GetWnd(AccountEstablishStatus::kWebPopupId), web);
    web->close();
}

} // namespace
