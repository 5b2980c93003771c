#pragma once

#include "HttpTestServer.h"
#include "PluginTestEnv.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class QWebEngineView;

// Readable texts in failure messages.
#ifndef KEST_TEST_QSTRING_PRINTTO // also defined by the other shared test headers
#define KEST_TEST_QSTRING_PRINTTO
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
#endif

// Published next to the bridge: a page calls done() after its commands, and since the
// channel delivers calls in order, every command before it has been handled by then.
class ChannelProbe : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void done() { ++calls; }
};

// Two loopback servers, "first" configured as a first-party page host and "other"
// not, and the default web profile kept off the user's home.
class WebFixture : public ::testing::Test
{
protected:
    static constexpr int kWaitMs = 90000; // pages start slowly on a loaded machine
    static constexpr const char* kToken = "tk-7Qa.9_z";

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Answers GET path with this HTML.
    static void ServeHtml(KestTest::HttpTestServer& server, const QByteArray& path, const QByteArray& html);
    // A page that opens the web channel and runs script with `bridge` and `probe` bound,
    // then calls probe.done().
    static QByteArray ChannelPage(const QByteArray& script);

    // Loads url into the view and waits until it finished loading.
    static bool Load(QWebEngineView& view, const QString& url);
    // The text of the page shown in the view, trimmed.
    static QString PageText(QWebEngineView& view);

    KestTest::HttpTestServer m_first;
    KestTest::HttpTestServer m_other;
    std::unique_ptr<KestPluginTest::PluginTestEnv> m_env;
};
