#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // Widget tests need a platform plugin; a headless one keeps them off any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
