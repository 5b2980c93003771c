/*
 * Drives a search box in a shown window with simulated keys, against a loopback server that
 * answers the quote search. SetUp logs in and points the "quote" section at that server; a test
 * then calls MakeBox before it types, since keys go to that box's window. Results are read back
 * from the cells of the result list and from the requests the server recorded.
 */
#include "SearchFixture.h"

#include "CQtHttpClient.h"
#include "SearchBox.h"

#include <QApplication>
#include <QJsonObject>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

void SearchFixture::SetUp()
{
    m_env = std::make_unique<KestPluginTest::PluginTestEnv>();
    ASSERT_TRUE(m_env->LogIn(m_server, kToken));
    m_env->SetApiSection(QStringLiteral("quote"), m_server.baseUrl(),
                         QJsonObject{{QStringLiteral("search"), QStringLiteral("/quote/search")}});
}

void SearchFixture::TearDown()
{
    m_window.reset();
    m_env.reset();
}

SearchBox* SearchFixture::MakeBox(int indexFlag)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(10, 10, 10, 10);
    m_box = new SearchBox(m_window.get(), indexFlag);
    m_box->setFixedWidth(300);
    layout->addWidget(m_box);
    layout->addStretch();
    m_window->resize(320, 60);
    m_window->move(100, 100);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_box->setFocus();
    return m_box;
}

void SearchFixture::Type(const QString& text)
{
    QWindow* window = m_window->windowHandle();
    for (const QChar c : text) {
        // ASCII such as '7' goes through keyClick; a character like 腾 (U+817E) has no such key, so
        // it is sent as an unknown key that carries it as text.
        if (c.unicode() < 0x80)
            QTest::keyClick(window, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void SearchFixture::Press(Qt::Key key)
{
    QTest::keyClick(m_window->windowHandle(), key);
}

// Found by object name among the application's top-level windows; null while no such list exists.
QTableWidget* SearchFixture::Table() const
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("SearchList"))
            return qobject_cast<QTableWidget*>(widget);
    }
    return nullptr;
}

CQtHttpClient* SearchFixture::Client() const
{
    return m_box ? m_box->findChild<CQtHttpClient*>() : nullptr;
}

QStringList SearchFixture::Rows() const
{
    QStringList rows;
    const QTableWidget* table = Table();
    // Without a list the result is empty, the same as for a list without rows.
    for (int row = 0; table && row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("(none)"));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

QList<KestTest::HttpRequestRecord> SearchFixture::Searches() const
{
    QList<KestTest::HttpRequestRecord> searches;
    for (const KestTest::HttpRequestRecord& request : m_server.requests()) {
        if (request.path == "/quote/search")
            searches.append(request);
    }
    return searches;
}

bool SearchFixture::WaitForSearches(int count) const
{
    // Runs the event loop while waiting. More searches than `count` also pass, so an exact number
    // has to be checked on Searches().
    return QTest::qWaitFor([&] { return Searches().size() >= count; }, kWaitMs);
}
