#pragma once

#include "kestwidget_export.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class CBaseRecordDelegate;
class CBaseTradeMode;
class CBaseTradeReqSend;
class CTradeTableView;
class EmptyPrompt;
class QVBoxLayout;

// What the record lists of the trade page share: the account kind of the current broker
// (read once), the account's request sender from the order registry (owned; null when the
// kind has none), a table with its model and painter over an empty prompt, and the update
// of the rows that the trade data manager pushes. Showing the list refreshes the trade
// page shown, which reloads it.
class KESTWIDGET_EXPORT CBaseRecordView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kStAccount = 3;
    // The market badge column: the badges (20 pixels) are drawn half their width in.
    static constexpr int kMarketColumnWidth = 31;

    ~CBaseRecordView() override;

    // The deal lists' headers (today's and history), without the ST asset-type column.
    static QStringList DealHeaders();

    int AccountKind() const { return m_accountKind; }
    CBaseTradeReqSend* Sender() const { return m_sender; }
    CTradeTableView* Table() const { return m_table; }
    CBaseTradeMode* Model() const { return m_model; }
    CBaseRecordDelegate* Painter() const { return m_painter; }
    EmptyPrompt* Prompt() const { return m_prompt; }
    const QStringList& Headers() const { return m_headers; }
    const QVector<QStringList>& Rows() const { return m_rows; }

    // Whether showing the list refreshes the trade page shown (the default). Lists that a
    // page swaps in and out of view without asking again turn it off.
    void SetRefreshOnShow(bool refresh) { m_refreshOnShow = refresh; }

signals:
    // The number of rows of each update, before the table shows them.
    void SigDataRows(int count);

protected:
    // The table over the prompt with this text; a trailing stretch below when asked.
    CBaseRecordView(const QString& emptyText, bool trailingStretch, QWidget* parent);

    // Wires the model (made with this view as parent) and the painter (without parent;
    // the view releases it) to the table; widths: column → pixels.
    void Attach(const QStringList& headers, CBaseTradeMode* model, CBaseRecordDelegate* painter,
                const QVector<QPair<int, int>>& widths);
    // The order table of the deal and history lists: OrderMode and its painter, or the ST
    // pair with the asset-type column inserted second; badge column kMarketColumnWidth, last
    // column 140 (ST asset type 40) pixels wide.
    void AttachOrderTable(QStringList headers);
    // Keeps the rows, tells their count, then shows them or the prompt.
    void ShowRows(const QVector<QStringList>& rows);
    void showEvent(QShowEvent* event) override;
    // From now on a table wider than its columns shares the room among the columns that
    // Attach gave no width, in proportion to their own widths: a larger window leaves no
    // empty strip beside the list. A table narrower than its columns takes from them what
    // their titles' and cells' texts leave spare before it scrolls sideways.
    void SpreadColumnsOverWidth();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The width the table needs to show its columns up to this one whole, each at its
    // narrowest, with the table's frame and its rows' scroll bar.
    int NarrowestWidthThrough(int last) const;

private:
    void SpreadColumns();
    // What a column that shares the room can narrow to: its title and its cells whole.
    int NarrowestWidth(int column) const;

    const int m_accountKind;
    CBaseTradeReqSend* m_sender;
    QVBoxLayout* m_layout;
    CTradeTableView* m_table;
    EmptyPrompt* m_prompt;
    CBaseTradeMode* m_model = nullptr;
    CBaseRecordDelegate* m_painter = nullptr;
    QStringList m_headers;
    QVector<QStringList> m_rows;
    bool m_refreshOnShow = true;
    QVector<int> m_fixedColumns;
    QVector<int> m_ownWidths; // the columns' widths before any room was shared
    bool m_spread = false;
    int m_fillerColumn = -1;
};
