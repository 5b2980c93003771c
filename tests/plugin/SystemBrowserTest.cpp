// Pages handed to the system browser: xdg-open gets web pages only, and whatever opens
// nothing (no xdg-open, no browser behind it, no web page) is told in a box.
#include "CMessageBox.h"
#include "CSystemBrowser.h"
#include "FakeXdgOpen.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using KestTest::FakeXdgOpen;

QList<CMessageBox*> Boxes()
{
    QList<CMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<CMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

QStringList BoxTexts()
{
    QStringList texts;
    for (CMessageBox* box : Boxes())
        texts << box->findChild<QLabel*>(QStringLiteral("content"))->text();
    return texts;
}

void CloseBoxes()
{
    for (CMessageBox* box : Boxes())
        box->close();
}

TEST(SystemBrowser, WebPagesGoToXdgOpenAndWhatOpensNothingIsTold)
{
    const QString page = QStringLiteral("https://www.kest.example/register?from=pc&lang=zh");
    const QString notOpened = QStringLiteral("未能打开浏览器，请在浏览器中访问：\n") + page;
    const struct
    {
        const char* name;
        std::optional<int> xdgOpenExit; // none: no xdg-open on PATH
        QString address;
        bool handedOn;                  // what Open answers: the launcher tells by itself
        QStringList opened;
        QStringList told;
    } cases[] = {
        {"a browser takes it", 0, page, true, {page}, {}},
        {"xdg-open finds no browser", 3, page, true, {page}, {notOpened}},
        {"the browser fails", 4, page, true, {page}, {notOpened}},
        // The offscreen platform has no opener of its own either.
        {"no xdg-open", std::nullopt, page, true, {}, {notOpened}},
        {"no address", 0, QString(), false, {}, {QStringLiteral("该页面暂时无法打开")}},
        {"a local file", 0, QStringLiteral("file:///etc/passwd"), false, {}, {QStringLiteral("该页面暂时无法打开")}},
        {"a script", 0, QStringLiteral("javascript:alert(1)"), false, {}, {QStringLiteral("该页面暂时无法打开")}},
    };
    CSystemBrowser browser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeXdgOpen opener(c.xdgOpenExit);
        EXPECT_EQ(CSystemBrowser::Open(c.address, "SystemBrowserTest"), c.handedOn);
        // Done once no opener runs any more.
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser.findChildren<QProcess*>().isEmpty(); }, 10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(opener.Opened(), c.opened);
        EXPECT_EQ(BoxTexts(), c.told);
        CloseBoxes();
    }
}

// The box shows over the modal dialog that was in use, so that it can be read and closed.
TEST(SystemBrowser, TheBoxBelongsToTheModalDialogInUse)
{
    CSystemBrowser browser;
    FakeXdgOpen opener(3);
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_TRUE(CSystemBrowser::Open(QStringLiteral("https://www.kest.example/"), "SystemBrowserTest"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Boxes().isEmpty(); }, 10000));
    QPointer<CMessageBox> box = Boxes().first();
    EXPECT_EQ(box->parentWidget(), &dialog);
    EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
    box->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }));
}

} // namespace
