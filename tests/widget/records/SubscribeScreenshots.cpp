/*
 * Renders the offer page, the subscription form and the confirm dialog under the default skin,
 * saves a picture of their states and checks visible texts and a few pixel colours. The data comes
 * from the loopback back end through the same helpers as the behaviour tests, so the figures are
 * fixed. A picture is taken after the window is exposed and, for the form, after its height has
 * settled; otherwise it could show a half-finished layout.
 */
#include "CSubscribeConfirmDialog.h"
#include "CSubscriptionDialog.h"
#include "CSubscriptionDetailWindow.h"
#include "CTradeTableView.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "SubscribeTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace SubscribeTest;

class SubscribeScreenshots : public ::testing::Test
{
protected:
    static QImage Save(QWidget* widget, const char* name) { return RecordsTest::SavePicture(widget, name); }

    // Hidden labels are passed over and the search goes on, so a hidden label with the same text
    // does not mask a visible one.
    static bool HasVisibleText(QWidget& root, const QString& text)
    {
        for (QLabel* label : root.findChildren<QLabel*>())
            if (label->text() == text && label->isVisible())
                return true;
        return false;
    }

    // Dates and day counts agree with each other: 28 less 13 and 21 less 6 both give 15 December
    // 2026. They are served as fixed text, so the pictures do not change with the calendar. The
    // second offer has ratio 0 and thus no financing.
    static QJsonArray Offers()
    {
        return {ExampleOffer({{"close_time", "2026-12-28 12:00:00"}, {"remaining_days", "13"}}),
                Offer("09866", "HKEX", QStringLiteral("蔚来-SW"), {{"100", "3939.31"}, {"200", "7878.62"}},
                      {{"max_margin_ratio", "0"}, {"close_time", "2026-12-21 12:00:00"}, {"remaining_days", "6"}})};
    }

    // A member, so the skin is in place before the test body builds its widgets and outlives them.
    RecordsTest::DefaultSkin skin;
};

TEST_F(SubscribeScreenshots, OfferList)
{
    Start("M");
    SubscribeNewSharesWnd page;
    page.resize(1100, 420);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(LoadOffers(page, Offers()));
    Save(&page, "subscribe_offer_list");
    EXPECT_TRUE(page.findChild<QWidget*>("topWidget")->isVisible());
    EXPECT_TRUE(page.findChild<QWidget*>("bottomWidget")->isVisible());
    EXPECT_TRUE(HasVisibleText(page, QStringLiteral("认购申请提示:")));
    EXPECT_EQ(page.Table()->model()->rowCount(), 2);

    // Narrower than its columns: the scroll bar is the dark skin's, not a light default.
    page.resize(800, 420);
    // Lets the resize and the new layout take effect before the scroll bar is looked at.
    QApplication::processEvents();
    const QScrollBar* bar = page.Table()->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QImage narrow = Save(&page, "subscribe_offer_list_narrow");
    const QRect track = KestTest::RectIn(bar, &page);
    // Sampled two pixels inside the right end, away from the handle, which rests at the left while
    // the table is not scrolled.
    EXPECT_TRUE(KestTest::HasColourAt(narrow, QPoint(track.right() - 2, track.center().y()), QColor("#1D2228")));
}

// One dialog goes through three states in turn: cash with enough power, financing, and cash again
// with too little. Account type "X" offers both method radios, which the switching needs.
TEST_F(SubscribeScreenshots, FormCashAndFinancing)
{
    Start("X");
    ASSERT_TRUE(LoadPortfolio("10000", "8000"));
    SubscribeNewSharesWnd page;
    ASSERT_TRUE(LoadOffers(page, Offers()));
    CSubscriptionDialog dialog;
    dialog.SetSubscribeInfo("02150", "HKEX");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* form = dialog.Form();
    form->findChildren<QRadioButton*>().at(0)->click();
    // The full amount in cash is 1,000 shares for 6,100; 2,000 shares would need 12,100 of the
    // 10,000 available.
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("满额认购"))
            button->click();
    // The form's figures, and the dialog's height fitted to them a moment later.
    const auto settled = [&dialog](const QString& text) {
        return QTest::qWaitFor(
            [&] { return HasVisibleText(dialog, text) && dialog.height() == dialog.sizeHint().height(); });
    };
    EXPECT_TRUE(settled(QStringLiteral("10,000.00港元")));
    const QImage cash = Save(&dialog, "subscribe_form_cash");
    // The quantity list and the ratio buttons are dark like the popup.
    const QRect combo = KestTest::RectIn(form->findChild<QComboBox*>(QStringLiteral("combo")), &dialog);
    // Taken near the upper edge, where the field's background shows and not its text.
    EXPECT_TRUE(KestTest::HasColourAt(cash, QPoint(combo.right() - 30, combo.top() + 3), QColor("#14161D")));
    const QRect ratio = KestTest::RectIn(form->findChild<QPushButton*>(QStringLiteral("btn_percent")), &dialog);
    EXPECT_TRUE(KestTest::HasColourAt(cash, QPoint(ratio.left() + 4, ratio.top() + 3), QColor("#2E3640")));
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("6,100.00港元")));
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("10,000.00港元")));
    // The interest row belongs to financing and has to be hidden for cash.
    EXPECT_FALSE(HasVisibleText(dialog, QStringLiteral("预计融资利息：")));

    form->findChildren<QRadioButton*>().at(1)->click();
    form->UpdateCalculation(1.0, 2);
    EXPECT_TRUE(settled(QStringLiteral("(融资比例90%)")));
    Save(&dialog, "subscribe_form_financing");
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("1,400.00港元")));
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("10,800.00港元")));
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("7.25港元")));
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("(融资比例90%)")));

    form->UpdateCalculation(1.0, 2);
    // Going back to cash keeps the 2,000 shares, whose need of 12,100 exceeds 10,000 and brings up
    // the warning.
    form->findChildren<QRadioButton*>().at(0)->click();
    // The warning adds a row, so the height is waited for again before the picture is saved.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form->findChild<QLabel*>("warningLbe")->isVisible() && dialog.height() == dialog.sizeHint().height();
    }));
    Save(&dialog, "subscribe_form_short");

    EXPECT_TRUE(form->findChild<QLabel*>("warningLbe")->isVisible());
}

TEST_F(SubscribeScreenshots, Confirmation)
{
    Start("M");
    const SubscribeConfirmInfo info = FinancedInfo();
    CSubscribeConfirmDialog dialog;
    dialog.SetConfirmInfo(info);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Save(&dialog, "subscribe_confirmation");
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("融资认购")));
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("2,000股(12,000.00港元)")));
    // The dialog shows the interest handed to it: 7.24 is the value in FinancedInfo, while the
    // form's own calculation gives 7.25.
    EXPECT_TRUE(HasVisibleText(dialog, QStringLiteral("7.24港元")));
}

} // namespace
