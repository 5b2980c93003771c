/*
 * Lays out one row for each entry of IBAccountAmountRows plus one for arrears, and refills them
 * from the account payload. The constructor and UpdateUI walk the same table, so an amount added
 * there gets both its row and its value.
 */
#include "CIBFastDetailWnd.h"

#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "CAccountObserverCenter.h"
#include "CGlobalVar.h"
#include "CIBDetailWnd.h"

#include <QLabel>
#include <QVBoxLayout>

CIBFastDetailWnd::CIBFastDetailWnd(QWidget* parent)
    : CBaseDetailWnd(parent)
    , m_layout(new QVBoxLayout)
{
    QList<int> fields;
    for (const auto& row : IBAccountAmountRows())
        fields.append(row.field);
    // Added apart from the table because it is a yes or no, not an amount.
    fields.append(AccountField_HasArrears);
    LayDetailRows(m_layout, fields);
    // Amounts marked as coloured need to be written again when the colour mode changes.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CIBFastDetailWnd::UpdateUI);
}

CIBFastDetailWnd::~CIBFastDetailWnd() = default;

void CIBFastDetailWnd::UpdateUI()
{
    const IBAccountInfo* info = CAccountObserverCenter::GetInstance()->PayloadOf<IBAccountInfo>(Kind());
    if (!info)
        return;
    // Not known yet (no currency in the reply): the note keeps what it said.
    if (!info->baseCurrencyName.isEmpty())
        emit SigBaseCcy(info->baseCurrencyName);
    // An entry names its amount by a pointer to a member of IBAccountInfo, and a field without a
    // row is skipped.
    for (const auto& figure : IBAccountAmountRows()) {
        if (const std::shared_ptr<Row> row = RowOf(figure.field))
            SetAccountAmount(row->value, info->*figure.amount, figure.coloured);
    }
    if (const std::shared_ptr<Row> row = RowOf(AccountField_HasArrears))
        row->value->setText(info->hasArrears ? QStringLiteral("有") : QStringLiteral("无"));
}
