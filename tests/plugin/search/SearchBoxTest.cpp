/*
 * Drives the search box with key events against a test server and checks the requests it sends,
 * the rows or texts its list shows, and the signals and usage events a choice produces. A test
 * sets the server's answer, makes the box, types, and then waits for a request to arrive or for
 * the client to report a finished transfer, because the box sends only after a pause in typing. A
 * report counter has to be connected after the box is made and before the typing it counts. Usage
 * events lie in a global queue that outlives a box, so they are compared with a snapshot taken
 * beforehand.
 */
#include "CFailureText.h"
#include "CQtHttpClient.h"
#include "SearchBox.h"
#include "SearchFixture.h"
#include "TableDelegate.h"
#include "LogRecorder.h"
#include "tcglobalvar.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

// Five entries that give four rows: the bare 7 is no object and is skipped, while the object with
// nothing but a symbol still gets a row with empty cells.
const QByteArray kReply = R"({"status": 0, "data": {"list": [
    {"symbol": "00700", "name": "腾讯控股", "exchange": "HKEX", "market": "HK"},
    {"symbol": "000001", "name": "平安银行", "exchange": "SZA", "market": "SZ"},
    7,
    {"symbol": "AAPL", "name": "苹果", "exchange": "NASDAQ", "market": "US"},
    {"symbol": "X"}]}})";

// The third column is not always the raw exchange: HKEX appears as 港股 and SZA as 深圳, while NASDAQ
// stays as it is. The blanks at both ends belong to the compared text.
const QStringList kRowsShown = {
    " 00700|腾讯控股|港股 ",
    " 000001|平安银行|深圳 ",
    " AAPL|苹果|NASDAQ ",
    " X|| ",
};

// Bytes with one zero byte between the two parts.
QByteArray WithZero(const QByteArray& before, const QByteArray& after)
{
    // The zero byte is built as an array of its own, because a zero inside a string literal would
    // end the text when the literal is converted from const char*.
    return before + QByteArray(1, '\0') + after;
}

// sigSearch arguments as "market|code|name|exchange".
QStringList Searched(const QSignalSpy& spy)
{
    QStringList searched;
    for (const QList<QVariant>& args : spy) {
        QStringList parts;
        for (const QVariant& arg : args)
            parts.append(arg.toString());
        searched.append(parts.join(QLatin1Char('|')));
    }
    return searched;
}

// The usage events recorded so far under this name, as "contact_type|contract".
QStringList Events(const char* name)
{
    QStringList events;
    tcglobalvar* queue = tcglobalvar::GetInstance();
    // The queue is shared, so the lock is held until the function returns, over the whole walk.
    // Reading removes nothing from the queue, and a field missing from an event becomes an empty
    // part of the string.
    QMutexLocker lock(&queue->m_mutex);
    for (const CSerializeDataToJson& event : queue->m_vecEvents) {
        const QJsonObject json = event.getMjsonobj();
        if (json.value(QStringLiteral("event")).toString() != QLatin1String(name))
            continue;
        const QJsonObject properties = json.value(QStringLiteral("properties")).toObject();
        events.append(properties.value(QStringLiteral("contact_type")).toString() + QLatin1Char('|')
                      + properties.value(QStringLiteral("contract")).toString());
    }
    return events;
}

class SearchBoxTest : public SearchFixture
{
protected:
    // Answers every search with this body.
    void AnswerWith(const QByteArray& body) { m_server.route("POST", "/quote/search", HttpReply::json(body)); }

    // Waits until the box's client has reported the next transfer, after the completer saw it.
    bool WaitForReport(int& reports) const
    {
        // Counts from the moment of the call. A report that arrives between typing and this call
        // is already in the starting value, and the wait would then run out unless another one
        // follows.
        const int before = reports;
        return QTest::qWaitFor([&] { return reports > before; }, kWaitMs);
    }

    // Types text and waits until the list shows rows.
    void TypeAndWaitForRows(const QString& text)
    {
        Type(text);
        // Table() can be null until the list exists, so both conditions are asked in each round.
        // Rows left by an earlier search would satisfy this at once, so it suits the first search
        // of a new box.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Table() && Table()->rowCount() > 0; }, kWaitMs));
    }
};

TEST_F(SearchBoxTest, TypingWithinTheDelaySendsOneRequestWithTokenKeywordAndIndexFlag)
{
    AnswerWith(kReply);
    for (const int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        // Forgets the requests of the round before, so that the count of 1 below holds for this
        // flag alone.
        m_server.clearRequests();
        MakeBox(flag);
        // The keys come one after another without the event loop running between them, so
        // however slowly the machine types, the delay cannot end within the word.
        QTest::keyClicks(m_box, QStringLiteral("700"));
        ASSERT_TRUE(WaitForSearches(1));
        // Long enough for a second debounce period to end.
        QTest::qWait(700); // a second debounce period ends without a search

        const QList<HttpRequestRecord> searches = Searches();
        // Checked again after the long wait: the keys 7, 0, 0 gave one request for 700 and none
        // for 7 or 70.
        ASSERT_EQ(searches.size(), 1);
        const HttpRequestRecord& last = searches.last();
        EXPECT_EQ(last.method, "POST");
        EXPECT_EQ(last.header("Version"), "0.0.0.0001");
        EXPECT_EQ(last.header("Agent"), "pc_client");
        EXPECT_EQ(last.header("Content-Type"), "application/x-www-form-urlencoded");
        QMap<QString, QString> expected;
        expected.insert(QStringLiteral("token"), QLatin1String(kToken));
        expected.insert(QStringLiteral("keyword"), QStringLiteral("700"));
        expected.insert(QStringLiteral("enable_index"), QString::number(flag));
        EXPECT_EQ(last.form(), expected);
        // The map from form() would hide a field that was sent twice, so the raw items are counted
        // as well.
        EXPECT_EQ(last.formItems().size(), 3);
    }
}

TEST_F(SearchBoxTest, KeywordsWithFormCharactersAndChineseArriveIntact)
{
    AnswerWith(kReply);
    // Unescaped, the first keyword would break into the fields keyword=a and b=c, and the plus in
    // the second would be read as a blank. The last one mixes such characters with Chinese text
    // and blanks.
    for (const QString& keyword : {QStringLiteral("a&b=c"), QStringLiteral("1+1%2"), QStringLiteral("腾讯控股"),
                                   QStringLiteral("&=+% 中国平安 x")}) {
        SCOPED_TRACE(keyword.toStdString());
        m_server.clearRequests();
        MakeBox();
        Type(keyword);
        ASSERT_TRUE(WaitForSearches(1));
        EXPECT_EQ(m_box->text(), keyword);
        EXPECT_EQ(Searches().last().form().value(QStringLiteral("keyword")), keyword);
        EXPECT_EQ(Searches().last().form().value(QStringLiteral("enable_index")), QStringLiteral("1"));
    }
}

TEST_F(SearchBoxTest, OnlyTheLatestKeywordsAnswerIsShown)
{
    constexpr int kSlowMs = 2500;
    m_server.route("POST", "/quote/search", [](const HttpRequestRecord& request) {
        const QString keyword = request.form().value(QStringLiteral("keyword"));
        HttpReply reply = HttpReply::json(
            R"({"status": 0, "data": {"list": [{"symbol": ")" + keyword.toUtf8() + R"(", "name": "n", "exchange": "US", "market": "US"}]}})");
        // Just the request for "1" is slow. Typing 2 after it makes the keyword 12, whose answer
        // comes at once and so overtakes the first.
        if (keyword == QLatin1String("1"))
            reply.delayMs = kSlowMs;
        return reply;
    });
    MakeBox();
    int reports = 0;
    QObject::connect(Client(), &CQtHttpClient::SigFinished, [&] { ++reports; });

    Type(QStringLiteral("1"));
    ASSERT_TRUE(WaitForSearches(1));
    Type(QStringLiteral("2"));
    // This report can only belong to 12, because the answer to 1 is held back for 2500 ms.
    ASSERT_TRUE(WaitForReport(reports));
    EXPECT_EQ(Rows(), QStringList({" 12|n|美股 "}));

    // The slow answer is abandoned: it neither reports nor replaces the rows.
    QTest::qWait(kSlowMs + 500); // the slow answer comes and is dropped
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Rows(), QStringList({" 12|n|美股 "}));
}

TEST_F(SearchBoxTest, ResultListShowsRowsInOrderAndAFailedSearchSaysSo)
{
    // The last letter of the keyword picks the answer.
    m_server.route("POST", "/quote/search", [](const HttpRequestRecord& request) {
        const QString keyword = request.form().value(QStringLiteral("keyword"));
        // back() must not be called on an empty string, so a blank takes its place and leads to
        // the default answer. A letter outside Latin-1 ends there as well.
        switch (keyword.isEmpty() ? ' ' : keyword.back().toLatin1()) {
        // A zero byte and further bytes after a complete document must do no harm: this is the
        // good answer, expected as kRowsShown. Case z has its zero inside the document, and that
        // one must be refused.
        case 'g': return HttpReply::json(WithZero(kReply, "trailing bytes after the end"));
        case 'j': return HttpReply::json("<html>busy</html>");
        case 'a': return HttpReply::json(R"([{"data": {"list": []}}])");
        case 'z': return HttpReply::json(WithZero(R"({"status": 0, "data": {"list": [{"symbol": "1)", R"("}]}})"));
        case 's': return HttpReply::json(R"({"status": 1001, "info": "<b>登录已过期</b>"})");
        case 'r': return HttpReply::json(R"({"status": 1001, "info": "请重新登录", "data": {"list": []}})");
        case 'n': return HttpReply::json(R"({"status": 5, "data": {"list": []}})");
        case 'u': return HttpReply::json(R"({"data": {"list": []}})");
        case 'l': return HttpReply::json(R"({"status": 0, "data": {"list": {"symbol": "1"}}})");
        // The body alone would be readable JSON, so the text shown for this case has to come from
        // the failed transfer and not from the contents.
        case 'e': return HttpReply::json(R"({"data": {"list": []}})", 500);
        case 'd': return HttpReply::dropped();
        case 'm': return HttpReply::json(R"({"status": 0, "data": {"list": []}})");
        default: return HttpReply::json("{}", 404);
        }
    });
    MakeBox();
    int reports = 0;
    QObject::connect(Client(), &CQtHttpClient::SigFinished, [&] { ++reports; });

    Type(QStringLiteral("g"));
    ASSERT_TRUE(WaitForReport(reports));
    QTableWidget* table = Table();
    ASSERT_NE(table, nullptr);
    auto* empty = table->findChild<QLabel*>(QStringLiteral("SearchEmptyLabel"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Rows(), kRowsShown);
    EXPECT_EQ(table->item(2, 2)->foreground().color(), QColor(93, 99, 105));
    // The first row is current as soon as the list fills, so Return has a row to take without any
    // arrow key.
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_FALSE(empty->isVisible());

    // A failed search is no "no match", and rows of the keyword before are no answer to it.
    const std::string unreadable = CFailureText::ForUnreadableReply();
    // The key selects the server's answer above, reply names the case in a failure, and shown is
    // the text expected in place of rows. A refusal shows the server's own info if it has one and
    // a general text otherwise; an answer that is malformed or lacks its status counts as
    // unreadable.
    const struct
    {
        char key;
        const char* reply;
        std::string shown;
    } bad[] = {
        {'j', "not JSON", unreadable},
        {'a', "an array", unreadable},
        {'z', "a zero byte inside", unreadable},
        {'s', "a refusal without a list", "<b>登录已过期</b>"},
        {'r', "a refusal with an empty list", "请重新登录"},
        {'n', "a refusal without a text", "搜索未能完成，请稍后重试"},
        {'u', "a list without a status", unreadable},
        {'l', "a list that is not an array", unreadable},
        {'e', "HTTP 500", CFailureText::ForTransfer(QNetworkReply::InternalServerError)},
        {'d', "a dropped connection", CFailureText::ForTransfer(QNetworkReply::RemoteHostClosedError)},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.reply);
        // Created before typing and anew for each case, so a warning found in it belongs to this
        // search and not to the one before.
        KestTest::LogRecorder log;
        // The keyword grows to two letters, such as gj, and the last one decides. The backspace
        // further down leads back to g and so to the good rows.
        Type(QString(QLatin1Char(c.key)));
        ASSERT_TRUE(WaitForReport(reports));
        EXPECT_EQ(Rows(), QStringList());
        EXPECT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->text(), QString::fromStdString(c.shown));
        // Matters for the refusal with tags in its info: a rich text label would render them,
        // while plain text shows them as they were sent.
        EXPECT_EQ(empty->textFormat(), Qt::PlainText);
        EXPECT_TRUE(table->rect().contains(empty->geometry())) << "the text is cut by the list's edge";
        EXPECT_FALSE(log.Messages(QtWarningMsg).isEmpty()) << "the reason is not in the log";
        // The next key is a new search of its own.
        Press(Qt::Key_Backspace);
        ASSERT_TRUE(WaitForReport(reports));
        EXPECT_EQ(Rows(), kRowsShown);
        EXPECT_FALSE(empty->isVisible());
    }

    // Status 0 with an empty list is a successful search without a match, so it gets its own text.
    // The same empty list with status 5, or with no status, counted as a failure above.
    Type(QStringLiteral("m"));
    ASSERT_TRUE(WaitForReport(reports));
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->pos(), QPoint(95, 80));
    EXPECT_EQ(empty->text(), QStringLiteral("无匹配股票"));
}

TEST_F(SearchBoxTest, ChoosingByClickOrReturnEmitsOnceAndRecordsOneEvent)
{
    AnswerWith(kReply);
    MakeBox();
    QSignalSpy searched(m_box, &SearchBox::sigSearch);
    // Earlier tests may have left events in the global queue, so the final comparison is this list
    // plus the two new ones.
    const QStringList eventsBefore = Events("key_board_contact");

    TypeAndWaitForRows(QStringLiteral("0"));
    QTableWidget* table = Table();
    ASSERT_TRUE(table->isVisible());
    // visualItemRect gives viewport coordinates, so the click below has to go to the viewport and
    // not to the table around it.
    const QRect row1 = table->visualItemRect(table->item(1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row1.center());
    EXPECT_EQ(Searched(searched), QStringList({"SZ|000001|平安银行|SZA"}));
    EXPECT_FALSE(table->isVisible());

    // Return takes the selected row; Down moves the selection first.
    int reports = 0;
    // The table may still hold the rows of the first search, and waiting for rows could then end
    // too early. A counted report shows that the second answer has come.
    QObject::connect(Client(), &CQtHttpClient::SigFinished, [&] { ++reports; });
    Type(QStringLiteral("0"));
    ASSERT_TRUE(WaitForReport(reports));
    ASSERT_TRUE(table->isVisible());
    EXPECT_EQ(table->currentRow(), 0);
    // Two steps down from row 0 lead to row 2, the AAPL entry.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(Searched(searched), QStringList({"SZ|000001|平安银行|SZA", "US|AAPL|苹果|NASDAQ"}));

    // The whole lists are compared, so a choice that recorded two events, or none, would fail. An
    // event holds the market and the code of the chosen row.
    EXPECT_EQ(Events("key_board_contact"), eventsBefore + QStringList({"SZ|000001", "US|AAPL"}));
}

TEST_F(SearchBoxTest, KeysWhileTheListIsOpen)
{
    // An empty result is enough here: the list opens without rows too, which the case of Return
    // with nothing to choose needs.
    AnswerWith(R"({"status": 0, "data": {"list": []}})");
    MakeBox();
    QSignalSpy searched(m_box, &SearchBox::sigSearch);
    int reports = 0;
    QObject::connect(Client(), &CQtHttpClient::SigFinished, [&] { ++reports; });

    // Other keys go on typing in the box while the list has the keyboard.
    Type(QStringLiteral("ab"));
    ASSERT_TRUE(WaitForReport(reports));
    QTableWidget* table = Table();
    ASSERT_TRUE(table->isVisible());
    Type(QStringLiteral("c"));
    Press(Qt::Key_Backspace);
    Type(QStringLiteral("d"));
    // The keys a, b, c, backspace and d leave abd, although they were pressed in part while the
    // list was open.
    EXPECT_EQ(m_box->text(), QStringLiteral("abd"));
    EXPECT_TRUE(table->isVisible());

    // Return with no rows only closes the list.
    ASSERT_TRUE(WaitForReport(reports));
    EXPECT_EQ(table->rowCount(), 0);
    Press(Qt::Key_Return);
    EXPECT_FALSE(table->isVisible());

    Type(QStringLiteral("e"));
    // No report is awaited first: the list has to be open as soon as the typing is done, before an
    // answer to the new keyword is known.
    ASSERT_TRUE(table->isVisible());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(table->isVisible());

    // A press outside the list reaches the list itself and closes it.
    Type(QStringLiteral("f"));
    ASSERT_TRUE(table->isVisible());
    QTest::mousePress(table, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    EXPECT_FALSE(table->isVisible());
    // Return without rows, Escape and a press outside have each closed the list, and none of them
    // counts as a choice.
    EXPECT_EQ(searched.count(), 0);
    // Closing keeps the text: abd from before, then e and f.
    EXPECT_EQ(m_box->text(), QStringLiteral("abdef"));
}

TEST_F(SearchBoxTest, SixteenCharactersAtMostAndTheClearAction)
{
    AnswerWith(kReply);
    MakeBox();
    Type(QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    // Seventeen letters were typed; the last one, Q, is dropped.
    EXPECT_EQ(m_box->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    // Waits for the full keyword and not just for a first request, because a pause during typing
    // may already have sent a shorter one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !Searches().isEmpty()
                && Searches().last().form().value(QStringLiteral("keyword")) == QLatin1String("ABCDEFGHIJKLMNOP");
        },
        kWaitMs));

    const QList<QAction*> actions = m_box->actions();
    ASSERT_EQ(actions.size(), 2);
    QAction* search = actions.at(0);
    QAction* clear = actions.at(1);
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(clear->isVisible());
    m_box->showLeadingIcon(false);
    EXPECT_FALSE(search->isVisible());

    // Clearing stops a pending suggestion: no request for the text typed just before.
    m_box->setText(QStringLiteral("Z"));
    // Taken right after setText with no event loop in between, so the delayed search for the new
    // text cannot have gone out yet and would show up as one request more.
    const int sent = Searches().size();
    clear->trigger();
    EXPECT_EQ(m_box->text(), QString());
    // The clear action was visible while the box held text and must vanish together with it.
    EXPECT_FALSE(clear->isVisible());
    QTest::qWait(700); // the debounce period ends without a search
    EXPECT_EQ(Searches().size(), sent);
    EXPECT_EQ(m_box->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(SearchBoxTest, HoveredRowIsFilledWithoutAFocusFrame)
{
    AnswerWith(kReply);
    MakeBox();
    TypeAndWaitForRows(QStringLiteral("0"));
    QTableWidget* table = Table();
    auto* delegate = qobject_cast<TableDelegate*>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // With a black ground the colour checked below has to come from the hover fill.
    table->setStyleSheet(QStringLiteral("QTableWidget { background: #000000; }"));
    // The hovered row is set directly on the delegate, so the result does not depend on where the
    // real cursor is. The column is 0 while the check looks at column 1, which shows that the fill
    // covers the row and not a single cell.
    delegate->onHoverIndexChanged(2, 0);
    const QImage image = table->grab().toImage();
    // A cell of the hovered row, away from its text.
    const QRect cell = table->visualItemRect(table->item(2, 1));
    EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.center().y()), QColor(QStringLiteral("#252C33")));
    const QRect other = table->visualItemRect(table->item(3, 1));
    // The counter-check one row further down: without it a fill painted over all rows would pass
    // as well.
    EXPECT_NE(image.pixelColor(other.right() - 2, other.center().y()), QColor(QStringLiteral("#252C33")));
}

} // namespace
