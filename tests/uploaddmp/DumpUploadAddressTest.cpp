/*
 * Checks a table of addresses against the upload filter and the form in which an address reaches
 * the log.
 */
#include "DumpUploadAddress.h"

#include <QUrl>

#include <gtest/gtest.h>

TEST(DumpUploadAddress, OnlyHttpsOrPlainHttpToThisMachine)
{
    const struct
    {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://dump.example.com/upload", true},
        {"HTTPS://dump.example.com/upload", true},
        {"http://127.0.0.1:8080/upload", true},
        {"http://localhost/upload", true},
        {"http://[::1]:9/upload", true},
        {"http://dump.example.com/upload", false},
        {"http://192.0.2.10/upload", false},
        {"http://127.0.0.1.example.com/upload", false},
        {"ftp://127.0.0.1/upload", false},
        {"file:///tmp/upload", false},
        {"https:///upload", false},
        {"", false},
    };
    // EXPECT lets the loop go on after a wrong row, and the streamed address tells which row it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(DumpUploadAddress::IsAllowed(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
}

TEST(DumpUploadAddress, LoggedFormDropsCredentialsAndQuery)
{
    // User, password, query and fragment are all set here, so the expected text shows that just
    // scheme, host and path remain.
    const QUrl url(QStringLiteral("https://user:pw@dump.example.com/up?token=t#frag"));
    EXPECT_EQ(DumpUploadAddress::ForLog(url), "https://dump.example.com/up");
}
