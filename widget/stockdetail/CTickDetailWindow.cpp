/*
 * Builds the tick page and steers it, while the handler supplies the rows. The constructor creates
 * the title bar and four tables, places them, and registers the page and the tables with the
 * handler under integer ids; the handler answers through SigRefresh, which updates the widget
 * behind an id. Paging keys, activation and resizes go the other way, from the page to the
 * handler. The tables' capacity comes from the area's height, so they are fitted before the
 * handler shows the last page or trims.
 */
#include "CTickDetailWindow.h"

#include "CGlobalVar.h"
#include "CTickDetailDataHandler.h"
#include "CTickDetailTableView.h"
#include "QuoteShowInfo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The caption and the key hints share one object name, so a single style sheet rule reaches them
// all.
QLabel* TitleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("titleLbe"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CTickDetailWindow::CTickDetailWindow(QWidget* parent, QWidget* area)
    : QWidget(parent)
    , m_handler(std::make_unique<CTickDetailDataHandler>())
    , m_area(area)
{
    m_vLayout = new QVBoxLayout(this);
    m_vLayout->setContentsMargins(0, 0, 0, 0);
    m_vLayout->setSpacing(0);
    m_vLayout->setAlignment(Qt::AlignTop);
    m_tablesLayout = new QHBoxLayout;
    m_tablesLayout->setContentsMargins(0, 0, 0, 0);
    m_tablesLayout->setSpacing(0);

    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAttribute(Qt::WA_StyledBackground);
    // The same 30 px as the tables' kReserved: in an area 600 px high the bar takes 30 and each
    // table is fixed at 570, which fills it exactly. If one constant changes, the other has to
    // follow.
    m_title->setFixedHeight(kTitleHeight);
    auto* titleBox = new QHBoxLayout(m_title);
    titleBox->setContentsMargins(15, 0, 15, 0);
    titleBox->setSpacing(0);
    auto* caption = TitleLabel(QStringLiteral("逐笔成交明细"), m_title);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleBox->addWidget(caption);
    auto* nameBox = new QHBoxLayout;
    nameBox->setContentsMargins(0, 0, 0, 0);
    nameBox->setSpacing(5);
    m_nameLabel = new QLabel(m_title);
    m_nameLabel->setObjectName(QStringLiteral("instrumentNameLbe"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_codeLabel = new QLabel(m_title);
    m_codeLabel->setObjectName(QStringLiteral("instrumentIdLbe"));
    m_codeLabel->setTextFormat(Qt::PlainText);
    nameBox->addSpacing(15);
    nameBox->addWidget(m_nameLabel);
    nameBox->addWidget(m_codeLabel);
    titleBox->addLayout(nameBox);
    titleBox->addStretch(1);
    auto* hintBox = new QHBoxLayout;
    hintBox->setContentsMargins(0, 0, 0, 0);
    hintBox->setSpacing(20);
    hintBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hintBox->addWidget(TitleLabel(QStringLiteral("Up/PageUp：上翻"), m_title));
    hintBox->addWidget(TitleLabel(QStringLiteral("Down/PageDown：下翻"), m_title));
    titleBox->addLayout(hintBox);
    AddCustomWidget(TickDetailLayout_Title, m_title);

    // The id is the map key, the layout slot and, further down, the handler's widget id, so the
    // numbering must agree in all three.
    for (int id = 1; id <= 4; ++id) {
        auto* table = new CTickDetailTableView(this);
        table->setObjectName(QStringLiteral("tickDetailTable%1").arg(id));
        m_tables.insert(id, table);
        AddCustomWidget(static_cast<ETickDetailLayout>(id), table);
    }
    reLayout();

    m_handler->RegisterWidget(TickDetailWidget_Page, this);
    for (auto table = m_tables.cbegin(); table != m_tables.cend(); ++table)
        m_handler->RegisterWidget(table.key(), table.value());
    connect(m_handler.get(), &CTickDetailDataHandler::SigRefresh, this, &CTickDetailWindow::SltRefresh);
    // Comes after the registration, so that the handler knows its widgets before quotes reach it.
    m_handler->ConnectQuoteSignals();
    setFocusPolicy(Qt::StrongFocus);
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_ChangeMarketEnum, this,
            [this](EInstrumentType type) { SltUpdateInstrumentType(int(type)); });
}

// The handler writes into this page's tables: it goes first, at once.
CTickDetailWindow::~CTickDetailWindow()
{
    m_handler.reset();
}

void CTickDetailWindow::reLayout()
{
    m_vLayout->addWidget(getWidget(TickDetailLayout_Title));
    // Equal stretch factors share the width evenly among the four tables.
    for (int id = TickDetailLayout_Table1; id <= TickDetailLayout_Table4; ++id)
        m_tablesLayout->addWidget(getWidget(static_cast<ETickDetailLayout>(id)), 1, Qt::AlignTop);
    m_vLayout->addLayout(m_tablesLayout);
}

void CTickDetailWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        m_handler->PageUp();
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        m_handler->PageDown();
        break;
    default:
        break;
    }
    // The base ignores the key event, so the parent widget receives it as well, even when it has
    // just turned a page.
    QWidget::keyPressEvent(event);
}

void CTickDetailWindow::SltRefresh(int id)
{
    if (CUIInterface* widget = m_handler->Widget(id))
        widget->UpdateUI();
}

void CTickDetailWindow::SltUpdateInstrumentType(int type)
{
    m_type = type;
    // SetType empties each table but keeps its capacity, so no new fit is needed before the
    // handler is reset.
    for (CTickDetailTableView* table : qAsConst(m_tables))
        table->SetType(type);
    m_handler->Reset();
}

// Each table works out its own row count: with an area of 600 px and a header of 25 px it gets
// (600 - 55) / 20 = 27 rows, and 5 px are left over. Fitting also empties the tables, so callers
// must have them filled again.
void CTickDetailWindow::FitTables()
{
    // The guarded pointer turns null if the area is deleted; the parent's height then counts, and
    // with neither the tables keep their present size.
    const QWidget* area = m_area ? m_area.data() : parentWidget();
    if (!area)
        return;
    for (CTickDetailTableView* table : qAsConst(m_tables))
        table->FitRowsToHeight(area->height());
}

void CTickDetailWindow::AdjustTables()
{
    // Must come first, since the handler has to work from the new capacities.
    FitTables();
    m_handler->TrimToCapacity();
}

void CTickDetailWindow::SetActive(bool active)
{
    if (active) {
        // The fit empties the tables, so rows shown before it would be lost.
        FitTables();
        m_handler->ShowLastPage();
        // The paging keys work at once, without a click into the page first.
        setFocus(Qt::OtherFocusReason);
    }
    m_handler->SetActive(active);
}

void CTickDetailWindow::ShowNameFromStatic(const CStaticShowInfo& info)
{
    m_nameLabel->setText(QStringLiteral("%1").arg(info.m_items[CStaticShowInfo::NAME].text));
    const QString exchange = info.m_items[CStaticShowInfo::EXCHANGE].text.toUpper();
    m_codeLabel->setText(
        CGlobalVar::GetInstance()->GetInstrumentId(exchange, info.m_items[CStaticShowInfo::CODE].text));
}

void CTickDetailWindow::ShowNameFromStockDetail(const CStockShowInfo& info)
{
    // A detail without a name keeps the one the static data gave.
    const QString name = info.m_items[CStockShowInfo::NAME].text;
    // An empty text and the "--" placeholder both count as no name; the code label is left alone
    // here.
    if (name.isEmpty() || name == QLatin1String("--"))
        return;
    m_nameLabel->setText(QStringLiteral("%1").arg(name));
}
