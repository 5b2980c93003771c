// Texts that come from a server or a page are shown as written: markup in them is text.
#include "BasePopupWnd.h"
#include "CAccountItem.h"
#include "CWebPageTitle.h"
#include "UserInfo.h"

#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kMarkup = QStringLiteral("<b>粗体</b><img src=\"file:///etc/passwd\">");

// Whether the label draws its text as it stands rather than as rich text.
bool ShowsAsWritten(const QLabel* label)
{
    if (label->textFormat() == Qt::PlainText)
        return true;
    return label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text());
}

TEST(ServerText, NamesTitlesAndAccountsFromTheServerAreNeverMarkup)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> fill; // makes the widget and hands it the text
        QStringList labels;                              // object names of the labels showing it
    };
    const Case cases[] = {
        {"user popup: nickname and broker",
         [] {
             auto info = std::make_unique<UserInfo>();
             info->SetNickName(kMarkup);
             info->SetBrokerName(kMarkup);
             return std::unique_ptr<QWidget>(std::move(info));
         },
         {"namelable", "statelable"}},
        {"trade account row",
         [] {
             auto item = std::make_unique<CAccountItem>(1);
             item->SetTexts(kMarkup, kMarkup, kMarkup);
             return std::unique_ptr<QWidget>(std::move(item));
         },
         {"brokerLbe", "chnLbe", "engLbe"}},
        {"web window's page title",
         [] {
             auto title = std::make_unique<CWebPageTitle>();
             title->SetText(kMarkup);
             return std::unique_ptr<QWidget>(std::move(title));
         },
         {"topText"}},
        {"customer service's page title",
         [] {
             auto popup = std::make_unique<BasePopupWnd>(nullptr, false);
             popup->setTitleWnd(kMarkup);
             return std::unique_ptr<QWidget>(std::move(popup));
         },
         {"topText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> widget = c.fill();
        for (const QString& name : c.labels) {
            SCOPED_TRACE(name.toStdString());
            const auto* label = widget->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), kMarkup);
            EXPECT_TRUE(ShowsAsWritten(label));
        }
    }
}

} // namespace
