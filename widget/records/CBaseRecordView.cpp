#include "CBaseRecordView.h"

#include "CBaseRecordDelegate.h"
#include "CBaseTradeMode.h"
#include "CBaseTradeReqSend.h"
#include "CTradeOperIocMgr.h"
#include "CTradeStep.h"
#include "CTradeTableView.h"
#include "CUserMngCenter.h"
#include "EmptyPrompt.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Room beside a cell's text, so that narrowed columns do not run their texts together.
constexpr int kCellPadding = 12;

} // namespace

CBaseRecordView::CBaseRecordView(const QString& emptyText, bool trailingStretch, QWidget* parent)
    : QWidget(parent)
    , m_accountKind(int(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type))
    , m_sender(CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeReqSend>(m_accountKind, TradeOper_ReqSend))
    , m_layout(new QVBoxLayout)
    , m_table(new CTradeTableView)
    , m_prompt(new EmptyPrompt)
{
    // The style sheet gives the list, prompt included, the table's background.
    setAttribute(Qt::WA_StyledBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_table, 1);
    m_layout->addWidget(m_prompt, 4);
    if (trailingStretch)
        m_layout->addStretch();
    m_prompt->SetText(emptyText);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CBaseRecordView::~CBaseRecordView()
{
    if (m_painter)
        m_painter->deleteLater();
    if (m_sender)
        m_sender->deleteLater();
    m_layout->deleteLater();
}

void CBaseRecordView::Attach(const QStringList& headers, CBaseTradeMode* model, CBaseRecordDelegate* painter,
                             const QVector<QPair<int, int>>& widths)
{
    m_headers = headers;
    m_model = model;
    m_model->SetHeaders(headers);
    m_table->setModel(m_model);
    m_painter = painter;
    m_table->setItemDelegate(m_painter);
    m_table->SetHoverHelper(m_painter);
    // The style's minimum would widen the narrow badge columns.
    QHeaderView* header = m_table->horizontalHeader();
    for (const auto& [column, width] : widths)
        header->setMinimumSectionSize(qMin(header->minimumSectionSize(), width));
    for (const auto& [column, width] : widths) {
        m_table->setColumnWidth(column, width);
        m_fixedColumns.append(column);
    }
    setLayout(m_layout);
}

QStringList CBaseRecordView::DealHeaders()
{
    return {QString(),
            QStringLiteral("代码"),
            QStringLiteral("名称"),
            QStringLiteral("成交均价"),
            QStringLiteral("成交数量"),
            QStringLiteral("成交方向"),
            QStringLiteral("成交状态"),
            QStringLiteral("成交时间")};
}

void CBaseRecordView::AttachOrderTable(QStringList headers)
{
    const bool st = m_accountKind == kStAccount;
    if (st)
        headers.insert(1, QString());
    CBaseTradeMode* model = st ? static_cast<CBaseTradeMode*>(new OrderModeST(this)) : new OrderMode(this);
    CBaseRecordDelegate* painter = st ? static_cast<CBaseRecordDelegate*>(new OrderModeSTdelegateData(headers.size()))
                                      : new OrderModedelegateData(headers.size());
    QVector<QPair<int, int>> widths = {{0, kMarketColumnWidth}, {headers.size() - 1, 140}};
    if (st)
        widths.append({1, 40});
    Attach(headers, model, painter, widths);
}

void CBaseRecordView::ShowRows(const QVector<QStringList>& rows)
{
    m_rows = rows;
    emit SigDataRows(m_rows.size());
    m_prompt->setVisible(m_rows.isEmpty());
    m_table->setHorizontalScrollBarPolicy(m_rows.isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_model->SetRowData(m_rows);
    if (m_spread) {
        // New texts may need more of a narrowed column, and more of the window.
        SpreadColumns();
        updateGeometry();
    }
}

void CBaseRecordView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_refreshOnShow)
        CTradeStep::GetInstance()->RefreshCurStep();
}

void CBaseRecordView::SpreadColumnsOverWidth()
{
    if (m_spread)
        return;
    m_spread = true;
    // The columns share the width from now on: the empty last one no longer takes it all. A
    // last column with a title of its own (成交时间) keeps its width.
    QHeaderView* header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    if (header->count() > 0 && m_headers.value(header->count() - 1).isEmpty()) {
        m_fillerColumn = header->count() - 1;
        header->resizeSection(m_fillerColumn, header->minimumSectionSize());
    }
    m_table->viewport()->installEventFilter(this);
    SpreadColumns();
}

bool CBaseRecordView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_spread && watched == m_table->viewport() && event->type() == QEvent::Resize)
        SpreadColumns();
    return QWidget::eventFilter(watched, event);
}

void CBaseRecordView::SpreadColumns()
{
    QHeaderView* header = m_table->horizontalHeader();
    if (m_ownWidths.size() != header->count()) {
        m_ownWidths.clear();
        for (int column = 0; column < header->count(); ++column)
            m_ownWidths.append(header->sectionSize(column));
    }
    // The empty last column, when there is one, keeps its narrowest width.
    const auto shares = [&](int column) {
        return !header->isSectionHidden(column) && column != m_fillerColumn && !m_fixedColumns.contains(column);
    };
    int own = 0;
    int shared = 0;
    for (int column = 0; column < m_ownWidths.size(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        own += column == m_fillerColumn ? header->sectionSize(column) : m_ownWidths[column];
        if (shares(column))
            shared += m_ownWidths[column];
    }
    const int room = m_table->viewport()->width() - own;
    if (room < 0) {
        // Too narrow: the columns give up their spare width in proportion, as far as needed.
        QVector<int> spare(m_ownWidths.size(), 0);
        int allSpare = 0;
        for (int column = 0; column < m_ownWidths.size(); ++column) {
            if (shares(column))
                spare[column] = qMax(0, m_ownWidths[column] - NarrowestWidth(column));
            allSpare += spare[column];
        }
        const int cut = qMin(-room, allSpare);
        QVector<int> taken(m_ownWidths.size(), 0);
        int left = cut;
        for (int column = 0; column < m_ownWidths.size(); ++column) {
            taken[column] = allSpare > 0 ? int(qint64(cut) * spare[column] / allSpare) : 0;
            left -= taken[column];
        }
        // What rounding left over comes from the first columns that still have some to spare.
        for (int column = 0; column < m_ownWidths.size() && left > 0; ++column) {
            const int more = qMin(left, spare[column] - taken[column]);
            taken[column] += more;
            left -= more;
        }
        for (int column = 0; column < m_ownWidths.size(); ++column)
            if (shares(column))
                header->resizeSection(column, m_ownWidths[column] - taken[column]);
        return;
    }
    int given = 0;
    int last = -1;
    for (int column = 0; column < m_ownWidths.size(); ++column) {
        if (!shares(column) || shared <= 0)
            continue;
        const int share = int(qint64(room) * m_ownWidths[column] / shared);
        header->resizeSection(column, m_ownWidths[column] + share);
        given += share;
        last = column;
    }
    if (last >= 0)
        header->resizeSection(last, header->sectionSize(last) + room - given);
}

int CBaseRecordView::NarrowestWidth(int column) const
{
    // The painters write cells, and the style sheet the captions, in a 12-pixel font of the
    // table's family. The header's own size hint measures its caption in the widget's larger
    // font, which would keep every column some 20 pixels wider than anything it draws.
    QFont font(m_table->font().family());
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(m_headers.value(column)) + kCellPadding;
    for (const QStringList& row : m_rows)
        for (const QString& line : row.value(column).split(QLatin1Char('\n')))
            width = qMax(width, metrics.horizontalAdvance(line) + kCellPadding);
    return width;
}

int CBaseRecordView::NarrowestWidthThrough(int last) const
{
    const QHeaderView* header = m_table->horizontalHeader();
    int width = 2 * m_table->frameWidth() + m_table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column <= last && column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const bool fixed = m_fixedColumns.contains(column) || column == m_fillerColumn;
        width += fixed ? header->sectionSize(column) : qMin(m_ownWidths.value(column, header->sectionSize(column)),
                                                           NarrowestWidth(column));
    }
    return width;
}
