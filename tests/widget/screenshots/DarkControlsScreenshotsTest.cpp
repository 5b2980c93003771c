// Controls that the pages do not style themselves follow the dark skin: scroll bars, tool
// tips, the line edits of the dark popups and dialogs and of the password page, and the
// new-share form's quantity list with its popup and ratio buttons.
#include "BasePopupWnd.h"
#include "CModifyPasswordWnd.h"
#include "CStyleSheet.h"
#include "CSubscriptionDetailWindow.h"
#include "PictureCheck.h"
#include "PopupWindow.h"
#include "Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

class DarkControlsScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

// The control laid out as shown, or a null picture when it did not come up.
QImage Picture(QWidget* control)
{
    if (!control || !QTest::qWaitFor([control] { return control->isVisible(); }))
        return {};
    KestTest::LayOutPending();
    return control->grab().toImage();
}

// A password edit in the content area of a popup, the popup shown.
QLineEdit* PasswordIn(QWidget* popup, QWidget* content)
{
    auto* edit = new QLineEdit(content);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumSize(200, 28);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(edit);
    popup->show();
    return edit;
}

TEST_F(DarkControlsScreenshots, SharedControlsOfEveryWindowAreDark)
{
    struct Case
    {
        const char* name;
        // Builds the window into `window`, shows it and returns the picture of the control to look at.
        std::function<QImage(std::unique_ptr<QWidget>&)> make;
    };
    const Case cases[] = {
        {"dark-scroll-bars",
         [](std::unique_ptr<QWidget>& window) {
             auto* list = new QListWidget;
             window.reset(list);
             for (int row = 0; row < 200; ++row)
                 list->addItem(QStringLiteral("AAPL 苹果 %1").arg(row));
             list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
             list->resize(240, 160);
             list->show();
             return Picture(list->verticalScrollBar());
         }},
        {"dark-tool-tip",
         [](std::unique_ptr<QWidget>& window) {
             window = std::make_unique<QWidget>();
             window->resize(200, 100);
             window->show();
             QToolTip::showText(window->mapToGlobal(QPoint(20, 20)), QStringLiteral("换手率 = 成交量 / 流通股本"),
                                window.get());
             QWidget* tip = nullptr;
             for (QWidget* top : QApplication::topLevelWidgets())
                 if (top->inherits("QTipLabel") && top->isVisible())
                     tip = top;
             // Taken at once: the tip goes away by itself.
             return tip ? tip->grab().toImage() : QImage();
         }},
        {"dark-popup-password",
         [](std::unique_ptr<QWidget>& window) {
             auto* popup = new BasePopupWnd(nullptr, false);
             window.reset(popup);
             popup->SetTheme(EPopupTheme_Dark);
             return Picture(PasswordIn(popup, popup->getMidWidget()));
         }},
        {"dark-dialog-password",
         [](std::unique_ptr<QWidget>& window) {
             auto* dialog = new PopupWindow;
             window.reset(dialog);
             return Picture(PasswordIn(dialog, dialog->getMidWidget()));
         }},
        {"dark-password-page",
         [](std::unique_ptr<QWidget>& window) {
             auto* page = new CModifyPasswordWnd;
             window.reset(page);
             page->resize(800, 300);
             page->show();
             return Picture(page->findChild<QLineEdit*>(QStringLiteral("pwdedit")));
         }},
        {"dark-new-share-quantity",
         [](std::unique_ptr<QWidget>& window) {
             auto* form = new CSubscriptionDetailWindow;
             window.reset(form);
             form->show();
             auto* combo = form->findChild<QComboBox*>(QStringLiteral("combo"));
             return Picture(combo);
         }},
        {"dark-new-share-ratio-button",
         [](std::unique_ptr<QWidget>& window) {
             auto* form = new CSubscriptionDetailWindow;
             window.reset(form);
             form->show();
             return Picture(form->findChild<QPushButton*>(QStringLiteral("btn_percent")));
         }},
        {"dark-new-share-quantity-list",
         [](std::unique_ptr<QWidget>& window) {
             auto* form = new CSubscriptionDetailWindow;
             window.reset(form);
             form->show();
             auto* combo = form->findChild<QComboBox*>(QStringLiteral("combo"));
             combo->addItems({QStringLiteral("1,000股(6,000.00港元)"), QStringLiteral("2,000股(12,000.00港元)")});
             combo->showPopup();
             return Picture(combo->view());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window;
        const QImage picture = c.make(window);
        ASSERT_FALSE(picture.isNull());
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(c.name)).isEmpty());
        EXPECT_TRUE(KestTest::IsDark(picture, picture.rect()));
        QToolTip::hideText();
    }
}

} // namespace
