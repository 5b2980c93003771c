#pragma once

#include "HttpTestServer.h"
#include "PluginTestEnv.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class CQtHttpClient;
class QTableWidget;
class SearchBox;

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A logged-in user, the quote back end's "search" on a loopback server, and a window
// holding one search box.
class SearchFixture : public ::testing::Test
{
protected:
    static constexpr int kWaitMs = 30000;
    static constexpr const char* kToken = "tk:Search/7+1";

    void SetUp() override;
    void TearDown() override;

    // A new box (index flag as given) in a shown, active window.
    SearchBox* MakeBox(int indexFlag = 1);

    // Types text as key presses through the window system, so that keys reach the
    // result list while it is open, as a user's keys do.
    void Type(const QString& text);
    void Press(Qt::Key key);

    // The box's result list and its HTTP client.
    QTableWidget* Table() const;
    CQtHttpClient* Client() const;
    // The texts of the list, row by row, cells joined by "|".
    QStringList Rows() const;

    // The search requests the server got so far.
    QList<KestTest::HttpRequestRecord> Searches() const;
    bool WaitForSearches(int count) const;

    KestTest::HttpTestServer m_server;
    std::unique_ptr<KestPluginTest::PluginTestEnv> m_env;
    std::unique_ptr<QWidget> m_window;
    SearchBox* m_box = nullptr;
};
