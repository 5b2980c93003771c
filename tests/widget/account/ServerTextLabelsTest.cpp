// Server texts on the trade login, the account strip and the phone check are shown as
// written: markup in them is text.
#include "CAccountBaseWnd.h"
#include "CTradeLogin.h"
#include "IBResetTradePassword.h"

#include "FrameTestSupport.h"
#include "TradeBackEnd.h"

#include <QLabel>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;

const QString kMarkup = QStringLiteral("<b>粗体</b><img src=\"file:///etc/passwd\">");

// Whether the label draws its text as it stands rather than as rich text.
bool ShowsAsWritten(const QLabel* label)
{
    if (label->textFormat() == Qt::PlainText)
        return true;
    return label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text());
}

// The labels of the widget that show this text.
QList<QLabel*> ShowingText(QWidget* root, const QString& text)
{
    QList<QLabel*> found;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text().contains(text))
            found << label;
    return found;
}

TEST(ServerTextLabels, BrokerAccountAndMobileAreNeverMarkup)
{
    QJsonObject account = WidgetTrade::Account(2, "tok", kMarkup);
    account["trade_account"] = kMarkup;
    account["mobile"] = kMarkup;
    account["phone_number_area"] = "CN";
    const struct
    {
        const char* name;
        std::function<QWidget*()> make;
        int labels; // labels expected to show the text
    } cases[] = {
        {"trade login: broker and account", [] { return new CTradeLogin(EmBroker(2), nullptr); }, 2},
        {"account strip: broker and account",
         [] {
             auto* strip = new CAccountBaseWnd;
             strip->RefreshUI();
             return strip;
         },
         2},
        {"phone check: mobile number",
         [] {
             auto* wizard = new IBResetTradePassword;
             wizard->show();
             wizard->NextStep();
             return wizard;
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeBackEnd::Get().StartTest(account);
        TradeBackEnd::Get().ServeJson("/imageCode", {});
        std::unique_ptr<QWidget> widget(c.make());
        const QList<QLabel*> labels = ShowingText(widget.get(), kMarkup);
        EXPECT_EQ(labels.size(), c.labels);
        for (const QLabel* label : labels)
            EXPECT_TRUE(ShowsAsWritten(label)) << label->objectName().toStdString();
        widget.reset();
        QTest::qWait(50); // late answers to the page that went reach nobody
    }
}

} // namespace
