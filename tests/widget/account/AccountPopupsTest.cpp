/*
 * Tests the behaviour of three account popups: pay-in tips, first-login steps and account-opening
 * status. Pay-in data travels from a JSON reply of the test back end through CHttpTradeCenter's
 * request and response objects into the popup, whose labels are compared as a reader sees them.
 * The first-login tests catch opened addresses with a URL handler and read the clipboard. The
 * status tests give the drawn parts colours of their own, probe pixels and count paints.
 * Configuration, URL handlers and the application style sheet are process-wide, so the order of
 * setting, using and restoring them matters.
 */
#include "AccountEstablishStatus.h"
#include "CDeployCfg.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CMessageBox.h"
#include "CPopupWndCenter.h"
#include "CReqCashInfoST.h"
#include "CRspCashInfoST.h"
#include "CStyleSheet.h"
#include "CTradeSTCashInLoin.h"
#include "CUrlCfg.h"
#include "PaintCounter.h"
#include "STAccountPayTips.h"
#include "TradeBackEnd.h"
#include "UrlOpenProbe.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using WidgetTrade::TradeBackEnd;

constexpr const char* kHotline = "+852 2888 0000";

// The pay-in popup's texts as a reader sees them (rich text rendered to plain text).
QString Rendered(const QLabel* label)
{
    // Entities and tags are resolved here, so text that was escaped for a rich-text label compares
    // equal to its source.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Collects the texts of the children with this object name, in the order findChildren gives them.
// Plain-text labels are read as they are, because parsing them as HTML would swallow anything that
// looks like a tag.
QStringList RenderedAll(const QWidget* root, const char* name)
{
    QStringList texts;
    // Line breaks stay; runs of blanks count as one.
    for (const QLabel* label : root->findChildren<QLabel*>(QLatin1String(name)))
        texts << (label->textFormat() == Qt::PlainText ? label->text() : Rendered(label))
                     .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "))
                     .trimmed();
    return texts;
}

class AccountPopupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(3, "tok-st"));
        // The JSON is pieced together from raw strings around two constants, so neither constant
        // may hold a quote or a backslash.
        ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray(R"({"passwordPrefix": ")")
                                                            + TradeBackEnd::kPrefix + R"(", "serviceHotline": ")"
                                                            + kHotline + "\"}"));
    }

    // The cash-information reply of the trading back end for that data, as the client
    // parsed it.
    static std::shared_ptr<CRspCashInfoST> CashInfo(const QJsonObject& data)
    {
        TradeBackEnd::Get().ServeJson("/cashInfoST", data);
        auto component = CHttpTradeCenter::GetInstance()->m_component;
        CReqCashInfoST& request = component->GetRequest<CReqCashInfoST>();
        request.token = "tok-st";
        // The spy is attached before the request goes out so that the reply cannot slip past it.
        QSignalSpy replied(&request, &CHttpRequest::SigResponse);
        request.Request();
        EXPECT_TRUE(replied.wait(30000));
        // The component's response is held weakly; lock gives an empty pointer if it is gone,
        // which the caller asserts against.
        return component->GetResponse<CRspCashInfoST>().lock();
    }
};

QJsonObject Row(const QString& label, const QString& name, const QString& remark)
{
    return {{"label", label}, {"name", name}, {"remark", remark}};
}

TEST_F(AccountPopupsTest, PayTipsShowTheRowsTheNoticeAndTheServiceNumberAsText)
{
    // The markup case feeds tags through each field of a row and through the notice; they have to
    // come out as visible characters. A row without a remark shows just the name, as in the second
    // row of the two-row case.
    const struct
    {
        const char* name;
        QJsonArray rows;
        QString notice;
        QStringList captions;
        QStringList values;
        QString shownNotice;
    } cases[] = {
        {"no rows", {}, QStringLiteral("请汇款"), {}, {}, QStringLiteral("请汇款")},
        {"two rows and a two-line notice",
         {Row("收款银行", "汇丰银行", "(香港)"), Row("账户号码", "004-123-456789", "")},
         QStringLiteral("第一行\n第二行"),
         {QStringLiteral("收款银行"), QStringLiteral("账户号码")},
         {QStringLiteral("汇丰银行 (香港)"), QStringLiteral("004-123-456789")},
         QStringLiteral("第一行\n第二行")},
        {"markup stays text",
         {Row("<b>银行</b>", "<a href=\"https://evil.example/\">点我</a>", "<img src=\"x.png\">")},
         QStringLiteral("<img src=x> & <br>"),
         {QStringLiteral("<b>银行</b>")},
         {QStringLiteral("<a href=\"https://evil.example/\">点我</a> <img src=\"x.png\">")},
         QStringLiteral("<img src=x> & <br>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = CashInfo({{"has_cash_in", "0"}, {"first_login", "1"}, {"notice", c.notice}, {"info", c.rows}});
        ASSERT_TRUE(reply);
        // QPointer turns null when the popup is deleted, which the end of the case waits for.
        QPointer<STAccountPayTips> tips = new STAccountPayTips(reply->notice, reply->info);
        EXPECT_EQ(tips->objectName(), QStringLiteral("trade_ST_CashIn"));
        EXPECT_TRUE(tips->isModal());
        EXPECT_EQ(tips->windowTitle(), QStringLiteral("盛宝账户入金提示"));
        EXPECT_EQ(RenderedAll(tips, "titleText"), QStringList{QStringLiteral("开户成功，立即入金！")});
        EXPECT_EQ(RenderedAll(tips, "name"), c.captions);
        // Name and remark are joined by a blank, so 汇丰银行 and (香港) read as 汇丰银行 (香港).
        EXPECT_EQ(RenderedAll(tips, "value"), c.values);
        EXPECT_EQ(RenderedAll(tips, "tips"), QStringList{c.shownNotice});
        EXPECT_EQ(RenderedAll(tips, "tips2"),
                  QStringList{QStringLiteral("如有疑问，请联系客服：") + QLatin1String(kHotline)});
        // Nothing in the popup became a link or a picture.
        for (const QLabel* label : tips->findChildren<QLabel*>()) {
            // This looks at the raw label text, not the rendered one: escaped markup no longer
            // contains a literal tag start, even though the reader still sees one.
            EXPECT_FALSE(label->text().contains(QLatin1String("<a "))) << label->text().toStdString();
            EXPECT_FALSE(label->text().contains(QLatin1String("<img"))) << label->text().toStdString();
        }

        tips->show();
        QSignalSpy login(tips.data(), &STAccountPayTips::sigStLogin);
        auto* button = tips->findChild<QPushButton*>(QStringLiteral("loginBtn"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("登录盛宝账户"));
        button->click();
        EXPECT_EQ(login.count(), 1);
        // Waiting keeps the event loop running, which a deferred deletion needs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tips.isNull(); }, 2000)) << "the popup is deleted when it closes";
    }
}

// Routes https, http and file addresses to a probe, so what a button opens is recorded instead of
// being handed to the desktop.
class FirstLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_browser, "open");
    }
    // The handlers point at m_browser, which dies with the fixture, so they must be removed first.
    // The configured address is global too and is replaced for later tests.
    void TearDown() override
    {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        CUrlCfg::GetInstance()->LoadCfgFromData(R"({"SaxoResetLogin": ""})");
    }

    WidgetTest::UrlOpenProbe m_browser;
};

TEST_F(FirstLoginTest, CopyPutsTheShownIdOnTheClipboard)
{
    for (const QString& id : {QStringLiteral("S6600012345"), QString()}) {
        SCOPED_TRACE(id.toStdString());
        CTradeSTCashInLoin popup;
        popup.setUserID(id);
        popup.setEmail(QStringLiteral("demo2@example.invalid"));
        popup.show();
        // Known old text makes the case without an ID a real check: the clipboard has to end up
        // empty, not left as it was.
        QApplication::clipboard()->setText(QStringLiteral("stale"));
        popup.findChild<QPushButton*>(QStringLiteral("copyBtn"))->click();
        EXPECT_EQ(QApplication::clipboard()->text(), id);
        EXPECT_EQ(popup.findChild<QLabel*>(QStringLiteral("labelcontent5"))->text(), id);
        EXPECT_EQ(popup.findChild<QLabel*>(QStringLiteral("labelcontent6"))->text(),
                  QStringLiteral("demo2@example.invalid"));
        EXPECT_TRUE(popup.isVisible()) << "copying leaves the popup open";
        EXPECT_EQ(popup.size(), QSize(363, 464));
        EXPECT_TRUE(popup.isModal());
        EXPECT_EQ(popup.windowTitle(), QStringLiteral("盛宝账户"));
    }
}

// "设置密码" opens the Saxo page and leaves the steps open, since logging in comes next; where
// nothing opens, the box that says so can be answered over the modal steps.
TEST_F(FirstLoginTest, SetPasswordOpensOnlyAWebPageAndKeepsTheStepsOpen)
{
    // One address opens, the same one is tried again without a handler for its scheme, and two
    // more must not be opened at all.
    const struct
    {
        const char* address;
        bool browser; // a browser takes web pages
        bool opened;
    } cases[] = {
        {"https://saxo.example/reset?lang=zh", true, true},
        {"https://saxo.example/reset?lang=zh", false, false},
        {"file:///etc/passwd", true, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + (c.browser ? "" : " without a browser"));
        m_browser.opened.clear();
        if (!c.browser)
            QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        CUrlCfg::GetInstance()->LoadCfgFromData(QByteArray(R"({"SaxoResetLogin": ")") + c.address + "\"}");
        CTradeSTCashInLoin popup;
        QSignalSpy login(&popup, &CTradeSTCashInLoin::sigLoginSt);
        popup.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        popup.findChild<QPushButton*>(QStringLiteral("setBtn"))->click();
        EXPECT_EQ(m_browser.opened, c.opened ? QList<QUrl>{QUrl(QLatin1String(c.address))} : QList<QUrl>{});
        EXPECT_TRUE(popup.isVisible()) << "the login step is still to come";
        EXPECT_EQ(login.count(), 0);
        // Put back right after the click, before the continue and the fatal checks below can leave
        // this pass without it.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
        QPushButton* ok = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<CMessageBox*>(top))
                ok = top->findChild<QPushButton*>(QStringLiteral("ok"));
        if (c.opened) {
            EXPECT_EQ(ok, nullptr);
            continue;
        }
        ASSERT_NE(ok, nullptr) << "nothing opened, untold";
        // A click as the window system delivers it: a window behind a modal one gets none.
        const QPointer<QWidget> box(ok->window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.data()));
        // The click goes to the native window in box coordinates, so modality is honoured; calling
        // click on the button would bypass it.
        QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier, ok->mapTo(box.data(), ok->rect().center()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull() || !box->isVisible(); }, 5000)) << "the box cannot be answered";
        EXPECT_TRUE(popup.isVisible());
    }

    // A fresh popup with its own spy shows that the login button, unlike the other two, both emits
    // the signal and closes the steps.
    CTradeSTCashInLoin popup;
    QSignalSpy login(&popup, &CTradeSTCashInLoin::sigLoginSt);
    popup.show();
    popup.findChild<QPushButton*>(QStringLiteral("loginBtn"))->click();
    EXPECT_EQ(login.count(), 1);
    EXPECT_FALSE(popup.isVisible());
}

// The colours differ from each other so that one pixel tells which property painted it.
const QColor kLabelOn(0xF0, 0xF0, 0xF0);
const QColor kLabelOff(0x50, 0x50, 0x50);
const QColor kLineOn(0x00, 0xC0, 0x00);
const QColor kLineOff(0x60, 0x00, 0x60);
const QColor kOuterOn(0x00, 0x00, 0xC0);
const QColor kOuterOff(0xC0, 0xC0, 0x00);
// Start and end of a gradient in red alone: a reached inner probe must have red strictly between
// 0xB0 (176) and 0xFF (255), with green and blue at 0.
const QColor kInnerStart(0xFF, 0x00, 0x00);
const QColor kInnerEnd(0xB0, 0x00, 0x00);
const QColor kInnerOff(0x00, 0xC0, 0xC0);

class AccountStatusTest : public ::testing::Test
{
protected:
    // The application's sheet places the step captions below the painted steps.
    static void SetUpTestSuite() { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    static void TearDownTestSuite() { qApp->setStyleSheet(QString()); }

    void SetUp() override
    {
        // Colours of their own from the style sheet, as the application's sheet gives them.
        m_popup.setStyleSheet(QStringLiteral("AccountEstablishStatus {"
                                             " qproperty-label_happened: %1; qproperty-label_unhappened: %2;"
                                             " qproperty-line_happened: %3; qproperty-line_unhappened: %4;"
                                             " qproperty-ellipse_happened: %5; qproperty-ellipse_unhappened: %6;"
                                             " qproperty-top_ellipse_start: %7; qproperty-top_ellipse_end: %8;"
                                             " qproperty-top_ellipse_unhappen: %9; background: #101010; }")
                                  .arg(kLabelOn.name(), kLabelOff.name(), kLineOn.name(), kLineOff.name(),
                                       kOuterOn.name(), kOuterOff.name(), kInnerStart.name(), kInnerEnd.name(),
                                       kInnerOff.name()));
        // Properties set through a style sheet take effect when the widget is polished; forcing
        // that here makes the colours available before the popup is shown.
        m_popup.ensurePolished();
    }

    QString ButtonText() const { return m_popup.findChild<QPushButton*>(QStringLiteral("sureBtn"))->text(); }

    AccountEstablishStatus m_popup;
};

TEST_F(AccountStatusTest, StepsAreDrawnForTheStatus)
{
    EXPECT_EQ(m_popup.objectName(), QStringLiteral("AccountEstablishStatus"));
    EXPECT_EQ(m_popup.property("line_happened").value<QColor>(), kLineOn);
    EXPECT_EQ(m_popup.openStatus(), 1);
    EXPECT_EQ(ButtonText(), QStringLiteral("立即开户"));

    // Probes: outer ring and inner circle of each step, and each half line.
    const QPoint ring[] = {{71, 111}, {228, 111}, {385, 111}};
    // The steps lie 157 pixels apart (71, 228, 385 for the rings), and each inner probe is 7
    // pixels to the right of its ring probe.
    const QPoint inner[] = {{78, 111}, {235, 111}, {392, 111}};
    const QPoint halves[] = {{120, 111}, {190, 111}, {280, 111}, {350, 111}};
    const struct
    {
        int status;
        const char* button;
        int reachedSteps; // -1: nothing drawn
        // Two halves join neighbouring steps, and the newest reached step also fills the first
        // half of the line after it: status 1 gives 1, status 2 gives 2 + 1 = 3, and status 3
        // gives the 4 that exist.
        int reachedHalves;
    } cases[] = {
        {1, "立即开户", 1, 1}, {2, "开户中", 2, 3}, {3, "开户中", 3, 4}, {0, "开户中", -1, 0}, {4, "开户中", -1, 0},
        {1, "立即开户", 1, 1},
    };
    m_popup.setOpenStatus(2); // every case changes the status
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        m_popup.setOpenStatus(c.status);
        EXPECT_EQ(ButtonText(), QString::fromUtf8(c.button));
        const QImage picture = m_popup.grab().toImage();
        // Taken between the first two steps and above the line at y 111, where the step drawing
        // leaves the background visible.
        const QColor background = picture.pixelColor(150, 95);
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(step);
            if (c.reachedSteps < 0) {
                EXPECT_EQ(picture.pixelColor(ring[step]), background);
                EXPECT_EQ(picture.pixelColor(inner[step]), background);
                continue;
            }
            const bool reached = step < c.reachedSteps;
            EXPECT_EQ(picture.pixelColor(ring[step]), reached ? kOuterOn : kOuterOff);
            const QColor centre = picture.pixelColor(inner[step]);
            if (reached)
                EXPECT_TRUE(centre.green() == 0 && centre.blue() == 0 && centre.red() > kInnerEnd.red()
                            && centre.red() < kInnerStart.red())
                    << centre.name().toStdString();
            else
                EXPECT_EQ(centre, kInnerOff);
        }
        for (int half = 0; half < 4; ++half) {
            SCOPED_TRACE(half);
            // Background if nothing is drawn, otherwise the on colour for the halves counted as
            // reached. For status 2, halves 0 to 2 are on and half 3 is off.
            const QColor expected = c.reachedSteps < 0 ? background : half < c.reachedHalves ? kLineOn : kLineOff;
            EXPECT_EQ(picture.pixelColor(halves[half]), expected);
        }
    }
    // Status 4 left the label colours of the last drawn status.
    m_popup.setOpenStatus(3);
    m_popup.setOpenStatus(4);
    for (const char* name : {"label_begin", "label_doing", "label_finish"})
        EXPECT_EQ(m_popup.findChild<QLabel*>(QLatin1String(name))->styleSheet(), QStringLiteral("color:") + kLabelOn.name());
    // A drawn status sets all three captions again: coming from all on, status 1 leaves just the
    // first one on.
    m_popup.setOpenStatus(1);
    EXPECT_EQ(m_popup.findChild<QLabel*>(QStringLiteral("label_begin"))->styleSheet(), "color:" + kLabelOn.name());
    EXPECT_EQ(m_popup.findChild<QLabel*>(QStringLiteral("label_doing"))->styleSheet(), "color:" + kLabelOff.name());
    EXPECT_EQ(m_popup.findChild<QLabel*>(QStringLiteral("label_finish"))->styleSheet(), "color:" + kLabelOff.name());
}

TEST_F(AccountStatusTest, PaintsOnlyWhenSomethingChanged)
{
    WidgetTest::PaintCounter counter(&m_popup);
    m_popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_popup));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000));
    ASSERT_TRUE(counter.Settle()) << "an open popup keeps painting";
    // Showing the popup brings paints of its own; the count starts over once these have ended.
    counter.paints = 0;
    QTest::qWait(400); // nothing paints while nothing changes
    EXPECT_EQ(counter.paints, 0) << "an open popup paints while nothing changes";

    // The popup starts with status 1, so this sets the value it already has.
    m_popup.setOpenStatus(1);
    QTest::qWait(100); // no paint for the same status
    EXPECT_EQ(counter.paints, 0) << "the same status repainted";

    m_popup.setOpenStatus(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000));
    // If painting changed something that asks for a repaint, the count would keep growing and
    // never settle.
    EXPECT_TRUE(counter.Settle()) << "painting the new status scheduled another paint";
    counter.paints = 0;
    QTest::qWait(400); // nothing paints while nothing changes
    EXPECT_EQ(counter.paints, 0) << "painting the new status scheduled another paint";
}

TEST_F(AccountStatusTest, ButtonWithoutAddressOnlyCloses)
{
    // Clears the entry under the web popup's id, so a popup left there by another test cannot be
    // mistaken for one opened by this press.
    CPopupWndCenter::GetInstance()->Register(AccountEstablishStatus::kWebPopupId, nullptr);
    m_popup.show();
    m_popup.findChild<QPushButton*>(QStringLiteral("sureBtn"))->click();
    EXPECT_FALSE(m_popup.isVisible());
    EXPECT_EQ(CPopupWndCenter::GetInstance()->GetWnd(AccountEstablishStatus::kWebPopupId), nullptr);
    // setMinimum is judged by the minimised flag of the window state, not by a minimum size.
    m_popup.setMinimum();
    EXPECT_TRUE(m_popup.windowState() & Qt::WindowMinimized);
}

} // namespace
