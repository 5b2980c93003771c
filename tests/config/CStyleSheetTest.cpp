#include "CStyleSheet.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString resourceText(const char* name)
{
    QFile file(QStringLiteral(":/skin/default/qss/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The test resources hold b.qss, A.qss, C2.qss and notes.txt under the default skin.
TEST(StyleSheet, DefaultSkinJoinsItsSheetsInNameOrderIgnoringCase)
{
    const QString expected = resourceText("A.qss") + resourceText("b.qss") + resourceText("C2.qss");
    ASSERT_TRUE(expected.contains(QStringLiteral("基础窗口")));

    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    EXPECT_EQ(qApp->styleSheet(), expected);

    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    EXPECT_EQ(qApp->styleSheet(), expected) << "rebuilt, not appended";

    qApp->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    CStyleSheet::GetInstance()->SetStyle(static_cast<EStyleSheet>(1));
    EXPECT_EQ(qApp->styleSheet(), expected) << "other skins re-apply the current text";

    // b.qss comes after A.qss, so its rule for the same selector wins.
    QLabel probe;
    probe.setObjectName(QStringLiteral("probe"));
    probe.ensurePolished();
    EXPECT_EQ(probe.palette().color(QPalette::WindowText), QColor(QStringLiteral("#abcdef")));
    qApp->setStyleSheet(QString());
}

int applyOtherSkinFirst()
{
    qApp->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    CStyleSheet::GetInstance()->SetStyle(static_cast<EStyleSheet>(1));
    return qApp->styleSheet().isEmpty() ? 0 : 1;
}

TEST(StyleSheet, OtherSkinBeforeAnyLoadClearsTheStyleSheet)
{
    // A new process, where nothing has been loaded yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(applyOtherSkinFirst()), ::testing::ExitedWithCode(0), "");
}

} // namespace
