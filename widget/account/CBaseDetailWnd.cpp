/*
 * Makes one caption/value label pair for each field the account kind lists, and arranges the pairs
 * in a layout on demand. The constructor only creates the labels; PlaceRows or LayDetailRows has
 * to place them afterwards. Display order comes from the field lists, because m_rows is a map
 * sorted by field id.
 */
#include "CBaseDetailWnd.h"

#include "AccountTables.h"
#include "CAccountObserverCenter.h"
#include "CUserMngCenter.h"
#include "TradeDefinitions.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

CBaseDetailWnd::CBaseDetailWnd(QWidget* parent)
    : QWidget(parent), m_kind(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type)
{
    CAccountObserverCenter::GetInstance()->RegisterPanel(m_kind, this);
    for (const int field : GetMapValue(DetailFieldsByBroker, m_kind)) {
        auto row = std::make_shared<Row>();
        row->name = new QLabel(GetMapValue(AccountFieldCaptions, field), this);
        row->name->setObjectName(QStringLiteral("name"));
        row->value = new QLabel(this);
        row->value->setObjectName(QStringLiteral("value"));
        // Both carry server texts (currency names, amounts).
        row->name->setTextFormat(Qt::PlainText);
        row->value->setTextFormat(Qt::PlainText);
        m_rows.emplace(field, std::move(row));
    }
}

CBaseDetailWnd::~CBaseDetailWnd()
{
    // m_kind is const, so the panel leaves the same entry it joined even if the current broker has
    // changed since.
    CAccountObserverCenter::GetInstance()->UnregisterPanel(m_kind, this);
}

std::shared_ptr<CBaseDetailWnd::Row> CBaseDetailWnd::RowOf(int field) const
{
    const auto found = m_rows.find(field);
    return found == m_rows.end() ? nullptr : found->second;
}

void CBaseDetailWnd::PlaceRows(QBoxLayout* names, QBoxLayout* values, const ValuePlacer& placeValue)
{
    for (const int field : GetMapValue(DetailFieldsByBroker, m_kind)) {
        const std::shared_ptr<Row> row = RowOf(field);
        if (!row)
            break;
        names->addWidget(row->name);
        // The caption is added in either case; a placer returning true only keeps the value label
        // out of the second column.
        if (!placeValue || !placeValue(field, *row))
            values->addWidget(row->value);
    }
}

void CBaseDetailWnd::InitDetailLayout(QBoxLayout* layout)
{
    LayDetailRows(layout, GetMapValue(DetailFieldsByBroker, m_kind));
}

void CBaseDetailWnd::LayDetailRows(QBoxLayout* layout, const QList<int>& fields)
{
    if (!layout)
        return;
    // Labels left out of the grid are still children of the panel and would otherwise show at its
    // corner, on top of the others.
    for (const auto& [field, row] : m_rows) {
        if (!fields.contains(field)) {
            row->name->hide();
            row->value->hide();
        }
    }
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(10);
    // The line needs no parent here: the layout hands it to the panel once the layout is
    // installed.
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("horLine"));
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(5);
    int index = 0;
    int row = 0;
    int column = 0;
    for (const int field : fields) {
        const std::shared_ptr<Row> pair = RowOf(field);
        if (!pair)
            break;
        auto* box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(5);
        box->addWidget(pair->name, 0, Qt::AlignLeft);
        box->addWidget(pair->value, 0, Qt::AlignLeft);
        // Starts a new grid row after three pairs: index 2 sits in row 0, column 2, index 3 in row
        // 1, column 0, and index 7 in row 2, column 1. Without the test for 0, the first pair
        // would already skip to row 1.
        if (index > 0 && index % 3 == 0) {
            ++row;
            column = 0;
        }
        grid->addLayout(box, row, column, Qt::AlignLeft);
        ++column;
        ++index;
    }
    layout->addLayout(grid);
    // A layout that already has a parent is nested or installed, so only a free one becomes the
    // panel's own.
    if (!layout->parent())
        setLayout(layout);
}
