// Pictures of the price-alert dialog's main states, with live quotes from the loopback
// quote server, under the default skin. Each picture also asserts what it must show.
#include "CAddWarningDlg.h"
#include "CCancelWarningDlg.h"
#include "CStyleSheet.h"
#include "CWarningRecordCache.h"
#include "KestConfig.h"
#include "QuoteListWorld.h"
#include "Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::QuoteListWorld;

// The two alert-dialog tests follow one path: SetQuote feeds a quote, Open shows the dialog and
// waits for its price, ExpectHeader checks the header and buttons, Shows looks for colours as
// painted, and Save takes the picture last. The save prompt needs no quote and skips Open.
class PriceWarningScreenshots : public QuoteListWorld
{
protected:
    void SetUp() override
    {
        QuoteListWorld::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }
    void TearDown() override
    {
        // The record cache and the application style sheet outlive a test, so both are cleared
        // here. Otherwise the 00700 alert of the filled test would still be there for later tests
        // in the same process.
        QMap<instrument_key, PriceWarningInfo> none;
        CWarningRecordCache::GetInstance()->SwapRecords(none);
        qApp->setStyleSheet(QString());
        QuoteListWorld::TearDown();
    }

    static void Save(QWidget* widget, const char* name)
    {
        // Handling one layout request can post another, as when a child's new size makes its
        // parent lay out again, so a single pass could catch the widget half arranged.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("quotelist"), QLatin1String(name)).isEmpty())
            << name;
    }

    // Whether the widget's picture holds a pixel of about that colour.
    static bool Shows(QWidget* widget, const QColor& colour)
    {
        const QImage image = widget->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Each channel may differ by up to 23, so slightly blended pixels still match: a
                // red of 0x6E (110) accepts 87 to 133. One matching pixel ends the search.
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - colour.red()) < 24 && qAbs(pixel.green() - colour.green()) < 24
                    && qAbs(pixel.blue() - colour.blue()) < 24)
                    return true;
            }
        return false;
    }

    // The caller owns the dialog. Held in a local of the test body, it is destroyed before
    // TearDown empties the cache.
    static std::unique_ptr<CAddWarningDlg> Open(const instrument_key& key)
    {
        auto dialog = std::make_unique<CAddWarningDlg>();
        dialog->SetInstrument(key);
        dialog->show();
        auto* price = dialog->findChild<QLabel*>(QStringLiteral("priceLbe"));
        // The label reads "--" until a price arrives. EXPECT is used because gtest's ASSERT macros
        // cannot return from a function that has a result, so after a timeout the test carries on.
        EXPECT_TRUE(WaitFor([price] { return price->text() != QLatin1String("--"); }));
        // The form is written 500 ms after opening, with nothing that shows for an
        // instrument without alert: past that time, whatever is typed stays.
        QTest::qWait(800);

        return dialog;
    }

    static void ExpectHeader(QWidget* dialog, const QString& name, const QString& id, const QString& price)
    {
        for (const char* child : {"nameLbe", "idLbe", "priceLbe"})
            EXPECT_TRUE(dialog->findChild<QLabel*>(QLatin1String(child))->isVisible()) << child;
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("nameLbe"))->text(), name);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("idLbe"))->text(), id);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("priceLbe"))->text(), price);
        for (const char* button : {"sureBtn", "cancelBtn"})
            EXPECT_TRUE(dialog->findChild<QPushButton*>(QLatin1String(button))->isVisible()) << button;
    }
};

TEST_F(PriceWarningScreenshots, AlertDialogEmpty)
{
    // The previous close is 189.25 and the last price 191.56, so the instrument is up and the
    // header has to take the rising colour.
    SetQuote("NASDAQ", "AAPL", {"苹果", 189.25, 191.56});
    auto dialog = Open(instrument_key("NASDAQ", "AAPL"));
    ExpectHeader(dialog.get(), QStringLiteral("苹果"), QStringLiteral("AAPL.US"), QStringLiteral("191.560"));
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>(QStringLiteral("warnEdit"))) {
        EXPECT_TRUE(edit->isVisible());
        EXPECT_TRUE(edit->text().isEmpty());
        // The placeholder is dimmed, not drawn as a value would be.
        EXPECT_TRUE(Shows(edit, QColor(0x6E, 0x77, 0x85)));
        EXPECT_FALSE(Shows(edit, QColor(0xFE, 0xFE, 0xFE)));
    }
    // The last price and its arrow in the rising colour of red-up.
    EXPECT_TRUE(Shows(dialog->findChild<QLabel*>(QStringLiteral("priceLbe")), KestConfig::getInstance()->getColor(COLOR_UP)));
    Save(dialog.get(), "alert-dialog-empty");
}

TEST_F(PriceWarningScreenshots, AlertDialogFilledWithTips)
{
    // Previous close and last price differ, so a tip worked out from the wrong one would show. The
    // quote is fed under 0700 while the alert and the dialog use 00700, and the header check on
    // 362.200 needs both to lead to the same quote.
    SetQuote("HKSE", "0700", {"腾讯控股", 368.4, 362.2});
    PriceWarningInfo alert;
    alert.market = QStringLiteral("HKSE");
    alert.code = QStringLiteral("00700");
    alert.name = QStringLiteral("腾讯控股");
    alert.riseTo = QStringLiteral("380");
    alert.fallTo = QStringLiteral("0");
    alert.dayRise = QStringLiteral("5");
    alert.dayFall = QStringLiteral("3");
    alert.frequency = 1;
    QMap<instrument_key, PriceWarningInfo> records{{instrument_key("HKSE", "00700"), alert}};
    CWarningRecordCache::GetInstance()->SwapRecords(records);

    auto dialog = Open(instrument_key("HKSE", "00700"));
    // A fall target above the price, as typed: its tip warns.
    auto* down = dialog->findChildren<QLineEdit*>(QStringLiteral("warnEdit")).at(1);
    // Typed after Open has returned, when the delayed write of the form can no longer replace it.
    // 365 is above the last price of 362.2, which calls for the second tip.
    QTest::keyClicks(down, QStringLiteral("365"));
    ExpectHeader(dialog.get(), QStringLiteral("腾讯控股"), QStringLiteral("00700.HK"), QStringLiteral("362.200"));
    QStringList tips;
    for (QLabel* tip : dialog->findChildren<QLabel*>(QStringLiteral("warnTipLbe")))
        tips << tip->text();
    // Target prices are measured against the last price, day percentages against the previous
    // close: (380 - 362.2) / 362.2 = 4.91%, 368.4 * 1.05 = 386.820 and 368.4 * 0.97 = 357.348. The
    // order is that of findChildren, where index 1 is the fall target, as for the edits.
    EXPECT_EQ(tips, QStringList({"较最新价涨4.91%", "目标价不能高于最新价", "股价到386.820", "股价到357.348"}));
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>(QStringLiteral("warnBox"))) {
        // The fall-target box must be ticked too, although the record holds 0 for it and its value
        // came from the keyboard.
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
        EXPECT_TRUE(Shows(box, QColor(0x3F, 0x76, 0xCB))) << box->text().toStdString();
    }
    auto* warning = dialog->findChildren<QLabel*>(QStringLiteral("warnTipLbe")).at(1);
    EXPECT_TRUE(Shows(warning, QColor(0xFC, 0x44, 0x30)));
    // Falling from the previous close: price and arrow in the falling colour.
    EXPECT_TRUE(Shows(dialog->findChild<QLabel*>(QStringLiteral("priceLbe")), KestConfig::getInstance()->getColor(COLOR_DOWN)));
    Save(dialog.get(), "alert-dialog-filled");
}

TEST_F(PriceWarningScreenshots, AlertSavePrompt)
{
    CCancelWarningDlg prompt;
    prompt.show();
    auto* content = prompt.findChild<QLabel*>(QStringLiteral("content"));
    // Ends the test if the label is absent, since the next lines dereference it.
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->text(), QStringLiteral("设置有修改，是否保存？"));
    for (const char* button : {"sureBtn", "cancelBtn"})
        EXPECT_TRUE(prompt.findChild<QPushButton*>(QLatin1String(button))->isVisible()) << button;
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("温馨提示"));
    Save(&prompt, "alert-save-prompt");
}

} // namespace
