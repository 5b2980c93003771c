#pragma once

// What the record pages' date tests share: a machine zone whose day is not the market's,
// and a run of some of this program's tests under another system locale.

#include "CMarketTime.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace RecordDatesTest {

// While it lives the machine's zone is one whose date, now, differs from Hong Kong's:
// twelve hours behind UTC, or fourteen ahead while those two share a date.
class MachineDayApartFromMarket
{
public:
    MachineDayApartFromMarket()
    {
        if (const char* saved = std::getenv("TZ"))
            m_saved = saved;
        const int utcHour = QDateTime::currentDateTimeUtc().time().hour();
        Set(utcHour >= 12 && utcHour < 16 ? "Etc/GMT-14" : "Etc/GMT+12");
    }
    ~MachineDayApartFromMarket()
    {
        if (m_saved)
            Set(m_saved->c_str());
        else {
            unsetenv("TZ");
            tzset();
        }
    }
    MachineDayApartFromMarket(const MachineDayApartFromMarket&) = delete;
    MachineDayApartFromMarket& operator=(const MachineDayApartFromMarket&) = delete;

    // Whether the machine's day now is not the market's (false only across an hour's turn).
    static bool Apart() { return QDate::currentDate() != CMarketTime::Today(CMarketTime::Zone::China); }

private:
    static void Set(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

    std::optional<std::string> m_saved;
};

// The environment variable that tells a child run which system locale it was given.
constexpr const char* kLocaleProbe = "KEST_SYSTEM_LOCALE_PROBE";

// Runs the tests that match filter in a child of this test program whose system locale
// (read by Qt from LC_ALL) is locale; passes when they pass there.
inline ::testing::AssertionResult PassesUnderSystemLocale(const QString& filter, const QString& locale)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QLatin1String(kLocaleProbe), locale);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(120000))
        return ::testing::AssertionFailure() << "the child run did not end";
    const QByteArray output = child.readAll();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return ::testing::AssertionFailure() << output.toStdString();
    if (!output.contains("[  PASSED  ] 1 test"))
        return ::testing::AssertionFailure() << "no test ran:\n" << output.toStdString();
    return ::testing::AssertionSuccess();
}

// In a child run, the system locale it was given; empty otherwise.
inline QString ProbedLocale()
{
    return qEnvironmentVariable(kLocaleProbe);
}

} // namespace RecordDatesTest
