/*
 * Turns typing in a search box into a posted search and a popup list. Each change to a non-empty
 * text goes through onChange, which restarts one timer; its timeout runs autoSuggest, and the
 * reply arrives in SltFinished, which ends in ShowResults or ShowFailure. m_results mirrors the
 * table's rows, so the row picked in doneCompletion leads back to the full instrument. While the
 * popup is open the table receives the keys, and eventFilter splits them between choosing,
 * closing, moving in the list and typing on in the box.
 */
#include "SearchCompleter.h"

#include "CApiUrlCfg.h"
#include "CFailureText.h"
#include "CQtHttpClient.h"
#include "CSensorsDataManager.h"
#include "CUserMngCenter.h"
#include "PluginLog.h"
#include "SearchBox.h"
#include "TableDelegate.h"

#include <QAction>
#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include <cstring>
#include <limits>

namespace {

constexpr int kMaxLength = 16;
// Also serves as a marker: ShowEmptyLabel compares its text with this one to choose between the
// two layouts of the label.
const char* const kNoMatch = "无匹配股票";
const char* const kRefused = "搜索未能完成，请稍后重试";
constexpr int kSuggestDelayMs = 300;
constexpr int kRowHeight = 26;
const QPoint kEmptyLabelPos(95, 80);
constexpr int kFailureMargin = 10;

} // namespace

// The table has no parent and belongs to the unique_ptr. It must be created before the delegate
// and the label, which take it as their parent and are deleted with it.
SearchCompleter::SearchCompleter(SearchBox* editor)
    : QObject(editor)
    , m_indexFlag(editor->IndexFlag())
    , m_editor(editor)
    , m_searchAction(new QAction(QIcon(QStringLiteral(":/skin/default/img/mainWindow/icon_search.png")), QString(), this))
    , m_clearAction(new QAction(QIcon(QStringLiteral(":/skin/default/img/mainWindow/icon_clear.png")), QString(), this))
    , m_table(std::make_unique<QTableWidget>())
    , m_delegate(new TableDelegate(m_table.get()))
    , m_emptyLabel(new QLabel(QString::fromUtf8(kNoMatch), m_table.get()))
    , m_timer(new QTimer(this))
    , m_client(new CQtHttpClient(this))
{
    m_editor->addAction(m_searchAction, QLineEdit::LeadingPosition);
    m_editor->addAction(m_clearAction, QLineEdit::TrailingPosition);
    m_clearAction->setVisible(false);
    connect(m_clearAction, &QAction::triggered, this, &SearchCompleter::clearEditor);
    m_editor->setMaxLength(kMaxLength);

    QTableWidget* table = m_table.get();
    table->setObjectName(QStringLiteral("SearchList"));
    table->setWindowFlags(Qt::Popup);
    // Neither a click nor the Tab key moves the focus to the list, and the proxy below turns a
    // direct setFocus() on it into focus for the box.
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setFocusProxy(m_editor);
    // Without tracking, cellEntered comes only while a mouse button is held, and the hover row
    // would not follow the mouse.
    table->setMouseTracking(true);
    table->setColumnCount(3);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // The filter sits on the table, not on its viewport; eventFilter relies on this to tell
    // presses outside the list from those on a row.
    table->installEventFilter(this);

    table->setItemDelegate(m_delegate);
    connect(table, &QTableWidget::cellEntered, m_delegate, &TableDelegate::onHoverIndexChanged);
    // The whole row takes the hover fill, not only the cell under the mouse.
    connect(table, &QTableWidget::cellEntered, table->viewport(), qOverload<>(&QWidget::update));
    connect(table, &QTableWidget::itemClicked, this, &SearchCompleter::doneCompletion);

    m_emptyLabel->setObjectName(QStringLiteral("SearchEmptyLabel"));
    m_emptyLabel->setTextFormat(Qt::PlainText); // may hold the back end's text
    m_emptyLabel->hide();

    // One shot for each pause in typing; only onChange starts it again.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSuggestDelayMs);
    connect(m_timer, &QTimer::timeout, this, &SearchCompleter::autoSuggest);
    connect(m_editor, &QLineEdit::textChanged, this, &SearchCompleter::onChange);
    connect(m_client, &CQtHttpClient::SigFinished, this, &SearchCompleter::SltFinished);
}

SearchCompleter::~SearchCompleter() = default;

void SearchCompleter::onChange(const QString& text)
{
    if (text.isEmpty()) {
        // A suggestion already due still comes; the list stays until it is closed.
        m_clearAction->setVisible(false);
        return;
    }
    // Starting a running timer begins its interval anew: changes at 0, 200 and 350 ms give a
    // single search at 650 ms.
    m_timer->start();
    m_clearAction->setVisible(true);
    // Before the first reply there are no rows, so the label fills the empty list. On later
    // changes the list keeps what it last showed until the next reply replaces it.
    if (firstShow) {
        ShowEmptyLabel(QString::fromUtf8(kNoMatch));
        firstShow = false;
    }
    // The table is a window of its own and needs screen coordinates; (0, height) is the lower left
    // corner of the box. Placing it on each change lets it follow a box that has moved.
    m_table->move(m_editor->mapToGlobal(QPoint(0, m_editor->height())));
    m_table->setFocus();
    m_table->show();
}

void SearchCompleter::autoSuggest()
{
    m_editor->setFocus();
    const std::string url = CApiUrlCfg::GetInstance()->GetApiUrl(ApiUrlCfg::quote, "search");
    const QtHttpClient::Headers headers = {{"Version", "0.0.0.0001"}, {"Agent", "pc_client"}};
    // Token and keyword are read when the timer fires, not when a key was pressed, so the post
    // carries the text as it stands now.
    const QtHttpClient::Form form = {
        {"token", CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token},
        {"keyword", m_editor->text().toStdString()},
        {"enable_index", std::to_string(m_indexFlag)},
    };
    // A new post abandons the one before: only the latest text is answered.
    m_client->Post(url, form, headers);
}

// On false, results is left as it was. Refusal is filled only for a numeric status other than 0,
// which is how SltFinished tells a refusal from an unreadable reply.
bool SearchCompleter::ParseReply(const char* body, int64_t size, std::vector<SearchResult>& results,
                                 std::string* refusal)
{
    if (!body || size <= 0)
        return false;
    // Bytes after a zero are no part of the text: with size 20 and a zero at index 12, the first
    // 12 bytes are parsed.
    const auto* zero = static_cast<const char*>(std::memchr(body, 0, static_cast<std::size_t>(size)));
    const int64_t length = zero ? zero - body : size;
    if (length > std::numeric_limits<int>::max())
        return false;
    // fromRawData wraps the buffer without copying it, so body must stay valid until the parse is
    // done. The cast needs the limit checked just above.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(body, static_cast<int>(length)));
    if (!document.isObject())
        return false;
    // Only status 0 is an answer: the list of a refusal (an expired login, a busy service)
    // is no "no match".
    const QJsonObject envelope = document.object();
    // A missing status or one sent as text, such as "0" in quotes, is not a number and makes the
    // reply unreadable rather than refused.
    const QJsonValue status = envelope.value(QLatin1String("status"));
    if (!status.isDouble())
        return false;
    if (status.toDouble() != 0) {
        if (refusal) {
            // toString() gives an empty text for a missing key or a value of another type, so the
            // choice falls from message to info and then to kRefused. The refusal text is
            // therefore not empty.
            QString text = envelope.value(QLatin1String("message")).toString();
            if (text.isEmpty())
                text = envelope.value(QLatin1String("info")).toString();
            *refusal = text.isEmpty() ? std::string(kRefused) : text.toStdString();
        }
        return false;
    }
    const QJsonValue data = envelope.value(QLatin1String("data"));
    // toObject() on anything but an object yields an empty one, so this lookup can come before the
    // check of data.
    const QJsonValue list = data.toObject().value(QLatin1String("list"));
    if (!data.isObject() || !list.isArray())
        return false;

    // Cleared only once the envelope has passed each check. An empty list is still a success and
    // leads to the "no match" label.
    results.clear();
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        results.push_back({item.value(QLatin1String("symbol")).toString(), item.value(QLatin1String("name")).toString(),
                           item.value(QLatin1String("exchange")).toString(),
                           item.value(QLatin1String("market")).toString()});
    }
    return true;
}

// Sorts a reply into three outcomes: a failed transfer, a reply that is refused or unreadable, and
// a result list, which may be empty. The first two are logged and shown through ShowFailure, so
// rows of an earlier search do not remain beside an error.
void SearchCompleter::SltFinished(int nHttpErrorCode, std::string nHttpErrorMsg, int64_t size, const char* pBuffer)
{
    if (nHttpErrorCode != 0) {
        qWarning().noquote() << "SearchCompleter: search failed with code" << nHttpErrorCode
                             << QString::fromStdString(nHttpErrorMsg);
        ShowFailure(CFailureText::ForTransfer(nHttpErrorCode));
        return;
    }
    std::vector<SearchResult> results;
    std::string refusal;
    // The buffer is needed only during this call, since the parsed results hold their own strings.
    if (!ParseReply(pBuffer, size, results, &refusal)) {
        if (!refusal.empty()) {
            qWarning().noquote() << "SearchCompleter: the search was refused:" << QString::fromStdString(refusal);
            ShowFailure(refusal);
            return;
        }
        qWarning("SearchCompleter: the search reply is not a result list, %lld bytes", static_cast<long long>(size));
        ShowFailure(CFailureText::ForUnreadableReply());
        return;
    }
    ShowResults(std::move(results));
}

void SearchCompleter::ShowResults(std::vector<SearchResult> results)
{
    // Row n of the table must stay element n of m_results, because doneCompletion uses the current
    // row as an index. Both are replaced together here.
    m_results = std::move(results);
    QTableWidget* table = m_table.get();
    table->clear();
    // Painting is held back while the rows are filled, so the list does not repaint for each cell.
    table->setUpdatesEnabled(false);
    table->setRowCount(static_cast<int>(m_results.size()));
    const std::map<QString, QString>& names = SearchMarketNames();
    for (int row = 0; row < static_cast<int>(m_results.size()); ++row) {
        const SearchResult& result = m_results[static_cast<std::size_t>(row)];
        // A code without a display name is shown as it came: HKEX becomes 港股, while an unlisted
        // code keeps its own text.
        const auto name = names.find(result.exchange);
        // The added spaces are padding for display only; doneCompletion takes the code from
        // m_results, not from the cell.
        table->setItem(row, 0, new QTableWidgetItem(QLatin1Char(' ') + result.symbol));
        table->setItem(row, 1, new QTableWidgetItem(result.name));
        auto* exchange = new QTableWidgetItem((name != names.end() ? name->second : result.exchange) + QLatin1Char(' '));
        exchange->setForeground(QColor(93, 99, 105));
        table->setItem(row, 2, exchange);
    }
    table->setUpdatesEnabled(true);
    if (m_results.empty()) {
        ShowEmptyLabel(QString::fromUtf8(kNoMatch));
    } else {
        m_emptyLabel->hide();
        // Makes the first row current as well, so Return chooses the first match without an arrow
        // key.
        table->selectRow(0);
    }
}

void SearchCompleter::ShowFailure(const std::string& text)
{
    // Rows of an earlier keyword would pass for the answer to this one.
    m_results.clear();
    m_table->clear();
    m_table->setRowCount(0);
    ShowEmptyLabel(QString::fromStdString(text));
}

void SearchCompleter::ShowEmptyLabel(const QString& text)
{
    const bool noMatch = text == QString::fromUtf8(kNoMatch);
    m_emptyLabel->setText(text);
    // A failure's longer text wraps inside the list instead of running past its edge.
    m_emptyLabel->setWordWrap(!noMatch);
    m_emptyLabel->setAlignment(noMatch ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (noMatch) {
        // Undoes the fixed width an earlier failure text may have set; otherwise adjustSize()
        // could not fit the label to its short text.
        m_emptyLabel->setMinimumWidth(0);
        m_emptyLabel->setMaximumWidth(QWIDGETSIZE_MAX);
        m_emptyLabel->adjustSize();
        m_emptyLabel->move(kEmptyLabelPos);
    } else {
        // With a table 300 pixels wide the label gets 300 - 2 * 10 = 280 and starts at x = 10,
        // which leaves the same margin on both sides. The width is set before adjustSize(), which
        // then finds the height of the wrapped text.
        m_emptyLabel->setFixedWidth(qMax(0, m_table->width() - 2 * kFailureMargin));
        m_emptyLabel->adjustSize();
        m_emptyLabel->move(kFailureMargin, kEmptyLabelPos.y());
    }
    m_emptyLabel->show();
}

void SearchCompleter::doneCompletion()
{
    // The current row is -1 when none is chosen, and m_results is empty before the first reply and
    // after a failure; in these cases nothing is emitted or recorded.
    const int row = m_table->currentRow();
    if (row < 0 || row >= static_cast<int>(m_results.size()))
        return;
    // A search still due for the typed text would otherwise bring up new results after the choice
    // was made.
    m_timer->stop();
    m_editor->setFocus();
    // A copy: emitting may start a new search that replaces the results.
    const SearchResult chosen = m_results[static_cast<std::size_t>(row)];
    m_editor->doSearch(chosen.market, chosen.symbol, chosen.name, chosen.exchange);
    // Hidden after the signal, because a slot that puts a new text into the box makes onChange
    // show the table again.
    m_table->hide();

    CSerializeDataToJson properties;
    properties.AddData("contact_type", chosen.market);
    properties.AddData("contract", chosen.symbol);
    CSensorsDataManager::GetInstance()->AddEvent("key_board_contact", properties);
}

void SearchCompleter::clearEditor()
{
    // clear() then reports an empty text, for which onChange starts no timer, so no search stays
    // due. One already posted is not abandoned.
    m_timer->stop();
    m_editor->clear();
}

void SearchCompleter::preventSuggest()
{
    // Cancels only a search that is still waiting for its delay; a request already posted still
    // gets its answer shown.
    m_timer->stop();
}

// Returning true ends the event here; false lets the table handle it as well.
bool SearchCompleter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_table.get())
        return false;

    if (event->type() == QEvent::MouseButtonPress) {
        // Presses inside land on the viewport: one on the table itself is outside the list.
        m_table->hide();
        m_editor->setFocus();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Does nothing when no row can be chosen; falling through to Escape closes the list in
        // either case.
        doneCompletion();
        Q_FALLTHROUGH();
    case Qt::Key_Escape:
        m_editor->setFocus();
        m_table->hide();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The table handles these keys itself and moves its current row, which a later Return then
        // chooses.
        return false;
    default:
        // Typing goes on in the box.
        m_editor->setFocus();
        // The open popup receives the keyboard input, so the box gets the key by a direct call. A
        // change of its text comes back through onChange and restarts the delay.
        static_cast<QObject*>(m_editor)->event(key);
        return false;
    }
}
