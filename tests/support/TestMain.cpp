#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    // Widget tests need a platform plugin; a headless one keeps them off any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Date tests expect one zone whatever the machine's; the suites that show or send times
    // are registered once more with KEST_TEST_TZ naming a zone far from the markets', so
    // that nothing passes only because the machine sits in Hong Kong. Tests that need
    // another zone set it.
    const QByteArray zone = qEnvironmentVariableIsEmpty("KEST_TEST_TZ") ? QByteArrayLiteral("Asia/Hong_Kong")
                                                                          : qgetenv("KEST_TEST_TZ");
    setenv("TZ", zone.constData(), 1);
    tzset();
    // The cache folder is named after the program, and ctest runs the tests of one program
    // side by side (and once more in another zone): each process keeps a history cache of
    // its own, or one test would be served pages another one stored.
    QTemporaryDir cacheHome;
    if (cacheHome.isValid())
        setenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
