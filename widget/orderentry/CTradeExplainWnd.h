#pragma once

#include "BasePopupWnd.h"
#include "TradeTextTables.h"
#include "UserMngReply.h"
#include "kestwidget_export.h"

#include <functional>

class CScrollArea;
class QGridLayout;

// The trade side's explanation popup: a scrolling list of captions, each beside its
// explanation, for the account kind of the current login (read once, when built). The
// help buttons of the order panels open the quote-type explanations, those of the
// account panels the asset explanations. Runs modally: in a loop of its own (exec…) or,
// where its owner may go while it is open, as a popup of the owner (Open…).
class KESTWIDGET_EXPORT CTradeExplainWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CTradeExplainWnd(QWidget* parent = nullptr);
    ~CTradeExplainWnd() override;

    // The order form's entries of the account kind.
    void execQuoteTypeExplain();
    // The account fields of the account kind.
    void execAssetExplain();
    // The account fields of a list chosen by the selector (0 the risk fields, 1 the
    // figures), explained for the account kind. Returns the dialog's result.
    int execAssetExplainFor(int selector);

    // The same lists on a popup over its owner, modal without a nested event loop: it goes
    // when closed or with the owner. Returns the popup.
    static CTradeExplainWnd* OpenQuoteTypeExplain(QWidget* owner);
    static CTradeExplainWnd* OpenAssetExplain(QWidget* owner);
    static CTradeExplainWnd* OpenAssetExplainFor(QWidget* owner, int selector);

private:
    static CTradeExplainWnd* Opened(QWidget* owner, const std::function<void(CTradeExplainWnd&)>& fill);
    void FillQuoteTypeExplain();
    void FillAssetExplain();
    void FillAssetExplainFor(int selector);
    // Adds a caption and its explanation per entry; a text that carries a horizontal rule
    // loses it for a line drawn across both columns below the row.
    void Fill(const QList<int>& entries, const TradeTextTable& captions, const TradeTextTable* texts);

    EmBroker m_broker;
    QWidget* m_inner;
    CScrollArea* m_scrollArea;
    QGridLayout* m_grid;
};
