#include "CFastPositionWidget.h"

#include "CFastPosition.h"
#include "CFastPositionQuoteHandler.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

struct HeaderColumn
{
    const char* name;
    const char* text;
    int width; // as wide as the row's column below it (CFastPosition)
};

const HeaderColumn kHeaderColumns[] = {
    {"header_icon", "", 29},
    {"header_name_code", "名称/代码", 100},
    {"header_profit_ratio", "参考盈亏", 100},
    {"header_amount_num", "市值(保证金)/数量", 140},
    {"header_price_cost", "现价/参考成本", 110},
};

} // namespace

CFastPositionWidget::CFastPositionWidget(QWidget* parent)
    : PositionList(std::make_unique<CFastPositionQuoteHandler>(), parent)
{
    setObjectName(QStringLiteral("fast_position_widget"));
    setWindowTitle(QStringLiteral("ScrollArea"));
    resize(785, 352);
    Build({BuildHeader()});
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ReqTradeInfo, this,
            &CFastPositionWidget::reqPositionDetails);
}

CFastPositionWidget::~CFastPositionWidget() = default;

QWidget* CFastPositionWidget::BuildHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header_widget"));
    auto* layout = new QHBoxLayout(header);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(header);
    group->setObjectName(QStringLiteral("buttonGroup"));
    for (const HeaderColumn& column : kHeaderColumns) {
        auto* button = new QPushButton(QString::fromUtf8(column.text), header);
        button->setObjectName(QLatin1String(column.name));
        button->setFixedWidth(column.width);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        if (column.text[0] != '\0')
            group->addButton(button);
        layout->addWidget(button);
    }
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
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
