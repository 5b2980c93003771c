/*
 * Turns the shared PositionList into the fast-trade one by giving it a quote handler, a header, a
 * row type, a condition for requests and a report of the count. The constructor builds the list
 * around the header and ties the trade-info signal to a new request; the overrides supply the rest
 * when the base class calls them.
 */
#include "CFastPositionWidget.h"

#include "CFastPosition.h"
#include "CFastPositionQuoteHandler.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"

#include <QPushButton>

CFastPositionWidget::CFastPositionWidget(QWidget* parent)
    : PositionList(std::make_unique<CFastPositionQuoteHandler>(), parent)
{
    setObjectName(QStringLiteral("fast_position_widget"));
    setWindowTitle(QStringLiteral("ScrollArea"));
    resize(785, 352);
    // BuildHeader also sets m_amountHeader, which setStopPlVisible uses without a check, so the
    // header has to be built first.
    Build({BuildHeader()});
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ReqTradeInfo, this,
            &CFastPositionWidget::reqPositionDetails);
}

CFastPositionWidget::~CFastPositionWidget() = default;

QWidget* CFastPositionWidget::BuildHeader()
{
    // As wide as the row's columns below them (CFastPosition).
    QWidget* header = PositionList::BuildHeader({
        {"header_icon", "", 29},
        {"header_name_code", "名称/代码", 100},
        {"header_profit_ratio", "参考盈亏", 100},
        {"header_amount_num", "市值(保证金)/数量", 140},
        {"header_price_cost", "现价/参考成本", 110},
    });
    // Kept because setStopPlVisible changes this caption later; the name must match the entry
    // above.
    m_amountHeader = header->findChild<QPushButton*>(QStringLiteral("header_amount_num"));
    return header;
}

void CFastPositionWidget::setStopPlVisible(bool isSt)
{
    SetStopActionVisible(isSt);
    m_amountHeader->setText(isSt ? QStringLiteral("市值(保证金)/数量") : QStringLiteral("市值/数量"));
}

PositionRow* CFastPositionWidget::CreateRow(const portfolio_product& hold)
{
    // The flag is a number in the reply, and a value other than 0 marks a CFD.
    return new CFastPosition(hold.symbol, hold.market, hold.name, hold.quantity, hold.availSellQuantity, hold.cost,
                             hold.isCfd != 0);
}

bool CFastPositionWidget::MayRequest() const
{
    return !CGetTradeClientToken::GetInstance()->GetTradeClientToken().empty();
}

void CFastPositionWidget::Rebuilt(int count)
{
    emit CGlobalSignal::GetInstance()->Signal_ListTotal(FastTradeTab_Position, count);
}
