#pragma once

#include "kestplugin_export.h"

#include "SearchResult.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQtHttpClient;
class QAction;
class QLabel;
class QTableWidget;
class QTimer;
class SearchBox;
class TableDelegate;

// Suggestions for a search box: 300 ms after the last change of the text it posts the
// text to the quote back end's search and lists the answer in a popup table below
// the box. Only the latest text's answer is shown; a search that failed says so in place
// of the rows, never "no match". Choosing a row (click, Return or Enter) hands the
// instrument to the box and records a usage event.
class KESTPLUGIN_EXPORT SearchCompleter : public QObject
{
    Q_OBJECT

public:
    explicit SearchCompleter(SearchBox* editor);
    ~SearchCompleter() override;

    // The results of a search reply: nothing when the body (read up to its first zero
    // byte) is not an object {"status": 0, "data": {"list": [...]}}; list elements that
    // are not objects are skipped, missing keys give empty texts. A refusal (a status other
    // than 0) puts the back end's text, or a text of ours where it gave none, in `refusal`.
    static bool ParseReply(const char* body, int64_t size, std::vector<SearchResult>& results,
                           std::string* refusal = nullptr);

public slots:
    void onChange(const QString& text);
    void autoSuggest();
    void SltFinished(int nHttpErrorCode, std::string nHttpErrorMsg, int64_t size, const char* pBuffer);
    void doneCompletion();
    void clearEditor();
    void preventSuggest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SearchBox;

    void ShowResults(std::vector<SearchResult> results);
    // No rows, and the label's text in their place.
    void ShowFailure(const std::string& text);
    void ShowEmptyLabel(const QString& text);

    const int m_indexFlag;
    bool firstShow = true;
    SearchBox* m_editor;
    QAction* m_searchAction;
    QAction* m_clearAction;
    std::unique_ptr<QTableWidget> m_table; // a window of its own
    TableDelegate* m_delegate;             // child of the table
    QLabel* m_emptyLabel;                  // child of the table
    QTimer* m_timer;
    CQtHttpClient* m_client;
    std::vector<SearchResult> m_results;
};
