#include "PositionWidget.h"

#include "Position.h"
#include "PositionQuoteHandler.h"

#include <QLabel>
#include <QPushButton>

PositionWidget::PositionWidget(QWidget* parent)
    : PositionList(std::make_unique<PositionQuoteHandler>(), parent)
{
    setObjectName(QStringLiteral("position_widget"));
    setWindowTitle(QStringLiteral("ScrollArea"));

    m_title = new QLabel(QStringLiteral("持仓信息"));
    m_title->setObjectName(QStringLiteral("label_info"));
    m_title->setFixedHeight(22);
    m_title->setMargin(0);
    m_title->setIndent(15);
    m_header = BuildHeader();
    Build({m_title, m_header});
}

PositionWidget::~PositionWidget() = default;

QWidget* PositionWidget::BuildHeader()
{
    // As wide as the row's columns below them (Position), so that grouped amounts fit.
    QWidget* header = PositionList::BuildHeader({
        {"header_code", "代码", 126},
        {"header_name", "名称", 90},
        {"header_pos", "持有数量", 80},
        {"header_avail", "可卖数量", 80},
        {"header_profit", "参考盈亏", 100},
        {"header_ratio", "盈亏比例", 80},
        {"header_amount", "市值(保证金)", 115},
        {"header_price", "现价", 100},
        {"header_cost", "参考成本", 90},
    });
    header->findChild<QWidget*>(QStringLiteral("header_avail"))->hide();
    return header;
}

void PositionWidget::setStopPlVisible(bool isST)
{
    SetStopActionVisible(isST);
    auto* header = m_header->findChild<QPushButton*>(QStringLiteral("header_amount"));
    header->setText(isST ? QStringLiteral("市值(保证金)") : QStringLiteral("市值"));
}

PositionRow* PositionWidget::CreateRow(const portfolio_product& hold)
{
    return new Position(QString::fromStdString(hold.symbol), QString::fromStdString(hold.market),
                        QString::fromStdString(hold.name), QString::fromStdString(hold.quantity),
                        QString::fromStdString(hold.availSellQuantity), QString::fromStdString(hold.cost),
                        hold.isCfd != 0);
}
