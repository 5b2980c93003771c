#include <QApplication>
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    // Widget tests need a platform plugin; a headless one keeps them off any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Date tests expect one zone whatever the machine's; tests that need another set it.
    setenv("TZ", "Asia/Hong_Kong", 1);
    tzset();
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
