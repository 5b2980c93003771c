/*
 * Lists past currency exchanges in a table and narrows them by the currency on either side. A
 * query sends the chosen period, and its reply replaces the model's rows and then refills both
 * currency combos. Choosing a currency sends nothing: it only changes a column filter on the proxy
 * between the model and the table. The combos and the proxy's filters hold the same choice twice,
 * so code that changes one has to keep the other in step.
 */
#include "CurrencyTransferDetails.h"

#include "LocaleNumber.h"

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqCcyordersIB.h"
#include "CRspCcyordersIB.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CTradeStep.h"
#include "CTradeTableView.h"
#include "CUserMngCenter.h"
#include "SortFilterProxyModel.h"

#include <QComboBox>
#include <QDebug>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

const QString kAll = QStringLiteral("全部");
// Positions of the two currencies in the headings set by the constructor and in the row built by
// getTransferDetails; all three have to change together.
constexpr int kSoldColumn = 1;
constexpr int kBoughtColumn = 2;

template <class Currency>
QStringList Names(const std::vector<Currency>& currencies)
{
    QStringList names;
    for (const Currency& currency : currencies)
        names << QString::fromStdString(currency.name);
    return names;
}

} // namespace

CurrencyTransferDetails::CurrencyTransferDetails(QWidget* parent)
    : FundRecordPage(QStringLiteral("CurrencyTransferDetails"), QStringLiteral("换汇记录"), parent)
{
    m_outCombo = addFilterCombo("label_out_currency", QStringLiteral("换出货币"), "combo_out_currency");
    m_inCombo = addFilterCombo("label_in_currency", QStringLiteral("换入货币"), "combo_in_currency");
    finishHeader();

    m_Proxy = new SortFilterProxyModel(this);
    m_Proxy->setSourceModel(m_Model);
    m_table->setModel(m_Proxy);
    setColumns({QStringLiteral("时间"), QStringLiteral("换出"), QStringLiteral("换入"), QStringLiteral("换出金额"),
                QStringLiteral("换入金额"), QStringLiteral("汇率")},
               {200, 150, 115, 115, 90, 115});

    // textActivated fires only when the user picks an entry, so clearing and refilling a combo
    // from code never reaches updateModelFilter.
    for (QComboBox* combo : {m_outCombo, m_inCombo})
        connect(combo, &QComboBox::textActivated, this,
                &CurrencyTransferDetails::updateModelFilter);
    connect(m_queryButton, &QPushButton::clicked, this, &CurrencyTransferDetails::queryTransferDetails);
    connect(m_dateCombo, qOverload<int>(&QComboBox::activated), this, &CurrencyTransferDetails::queryTransferDetails);
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Exchange_Record_Refresh, this,
            &CurrencyTransferDetails::queryTransferDetails);
}

CurrencyTransferDetails::~CurrencyTransferDetails() = default;

void CurrencyTransferDetails::queryTransferDetails()
{
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<CReqCcyordersIB>();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    // Taken once, so that both ends of the period are counted from the same day even around
    // midnight.
    const QDate to = today();
    request.from_date = RecordPeriod::WireText(RecordPeriod::FromDate(m_dateCombo->currentText(), to)).toStdString();
    request.to_date = RecordPeriod::WireText(to).toStdString();
    sendQuery(request, &CurrencyTransferDetails::getTransferDetails);

    CSerializeDataToJson data;
    data.AddValue("click_text", m_outCombo->currentText() + QStringLiteral("、") + m_inCombo->currentText());
    data.AddValue("click_name", m_dateCombo->currentText());
    CSensorsDataManager::GetInstance()->AddEvent("original_currency", data);
}

void CurrencyTransferDetails::getTransferDetails(int errorCode, std::string errorMsg)
{
    if (!answersLatestQuery())
        return;
    if (errorCode != 0)
        qWarning().noquote() << "Get currency transfer details from http server error: "
                                    + QString::fromStdString(errorMsg);
    // The shared pointer keeps the reply alive while its rows are read. lock() gives null if the
    // reply is already gone, so acceptedReply gets the pointer before anything here dereferences
    // it.
    const std::shared_ptr<CRspCcyordersIB> reply =
        CHttpTradeCenter::GetInstance()->m_component->GetResponse<CRspCcyordersIB>().lock();
    if (!acceptedReply(errorCode, errorMsg, reply.get()))
        return;
    clearDetails();
    // The back end's currencies come first and those of the rows are appended. With USD and HKD
    // listed and rows in USD and CNH, the combo offers 全部, USD, HKD, CNH, as addIfMissing drops
    // the repeat.
    QStringList sold = Names(reply->out);
    QStringList bought = Names(reply->in);
    for (const CRspCcyordersIB::StCcyordersIB& record : reply->list) {
        const QString soldName = QString::fromStdString(record.from_ccy_name);
        const QString boughtName = QString::fromStdString(record.to_ccy_name);
        addDetailRow({QString::fromStdString(record.updated_time), soldName, boughtName,
                      FormatLocaleNumber(QString::fromStdString(record.from_amount), 2),
                      FormatLocaleNumber(QString::fromStdString(record.to_amount), 2),
                      QString::fromStdString(record.rate)});
        sold << soldName;
        bought << boughtName;
    }
    refillCurrencies(m_outCombo, kSoldColumn, sold);
    refillCurrencies(m_inCombo, kBoughtColumn, bought);
    m_Proxy->invalidate();
    updateEmptyButton();
}

void CurrencyTransferDetails::clearDetails()
{
    // removeRows leaves the column headings in place; QStandardItemModel::clear would drop them as
    // well.
    m_Model->removeRows(0, m_Model->rowCount());
}

void CurrencyTransferDetails::refillCurrencies(QComboBox* combo, int column, const QStringList& names)
{
    const QString chosen = combo->currentText();
    combo->clear();
    combo->addItem(kAll);
    for (const QString& name : names)
        if (!name.isEmpty())
            addIfMissing(combo, name);
    // A choice found again at index 2 is selected there and its filter stays untouched. One no
    // longer offered gives -1, which qMax turns into 0, the 全部 entry; the filter must then be
    // reset by hand, because setCurrentIndex does not emit textActivated.
    const int kept = combo->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(qMax(kept, 0));
    if (kept <= 0)
        m_Proxy->setColumnFilter(column, QString());
}

void CurrencyTransferDetails::addDetailRow(const QStringList& texts)
{
    QList<QStandardItem*> row;
    for (const QString& text : texts)
        row << new QStandardItem(text);
    // The model takes ownership of the items, so removing the rows later also deletes them.
    m_Model->appendRow(row);
}

void CurrencyTransferDetails::addIfMissing(QComboBox* combo, const QString& text)
{
    if (combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        combo->addItem(text);
}

void CurrencyTransferDetails::updateModelFilter(QString filter_text)
{
    // sender() is set only during a signal's call; called directly, this would filter the sold
    // column.
    const int column = sender() == m_inCombo ? kBoughtColumn : kSoldColumn;
    m_Proxy->setColumnFilter(column, filter_text == kAll ? QString() : filter_text);
    m_Proxy->invalidate();
}
