/*
 * Shows the account's cash movements as a table and asks the back end for them. A query takes its
 * period and direction from the header's combos and goes out as one of two request types, chosen
 * by the account kind. Either reply type ends in getTransferDetails, which turns its records into
 * rows of six texts and refills m_Model. The table shows m_Model through m_Proxy, so the direction
 * filter works on rows already loaded. RowTexts, the header captions and the column constants
 * share one column order and must change together.
 */
#include "BankTransferDetails.h"

#include "CGetTradeClientToken.h"
#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "CReqCashIO.h"
#include "CReqCashIOST.h"
#include "CRspCashIO.h"
#include "CRspCashIOST.h"
#include "CTradeStep.h"
#include "CTradeTableView.h"
#include "CUserMngCenter.h"
#include "LocaleNumber.h"
#include "TradeTextTables.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace {

// Positions in the list RowTexts builds: 2 holds the record's title, 4 its amount.
constexpr int kDirectionColumn = 2;
constexpr int kAmountColumn = 4;
constexpr int kIBAccount = 2;
constexpr int kSTAccount = 3;

int AccountKind()
{
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type;
}

// Serves the header and the cells alike, so that a caption lines up with the figures below it.
Qt::Alignment AlignmentOf(int column)
{
    return column == kAmountColumn ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter;
}

// The six cells of a record of either back end.
template <class Record>
QStringList RowTexts(const Record& record)
{
    // A currency code that CcyNames doesn't hold gives an empty cell, not the raw code.
    const auto name = CcyNames.find(QString::fromStdString(record.ccy));
    return {QString::fromStdString(record.id),
            QString::fromStdString(record.create_time),
            QString::fromStdString(record.title),
            name == CcyNames.end() ? QString() : name->second,
            FormatLocaleNumber(QString::fromStdString(record.money), 2),
            QString::fromStdString(record.status)};
}

// A new request of the account's back end, filled alike.
template <class TReq>
TReq& NewQuery(const QDate& from, const QDate& to, int type)
{
    // Bound by reference, so that the fields are set on the very object GetRequest returned and
    // not on a copy.
    auto& request = CHttpTradeCenter::GetInstance()->m_component->GetRequest<TReq>();
    request.token = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
    request.tradeToken = CGetTradeClientToken::GetInstance()->GetTradeClientToken();
    request.from_trade_date = RecordPeriod::WireText(from).toStdString();
    request.to_trade_date = RecordPeriod::WireText(to).toStdString();
    request.type = type;
    return request;
}

} // namespace

BankTransferDetails::BankTransferDetails(QWidget* parent)
    : FundRecordPage(QStringLiteral("BankTransferDetails"), QStringLiteral("资金明细"), parent)
{
    m_typeCombo = addFilterCombo("label_type", QStringLiteral("查询方向"), "combo_type");
    finishHeader();

    m_Proxy = new QSortFilterProxyModel(this);
    m_Proxy->setSourceModel(m_Model);
    m_table->setModel(m_Proxy);
    setColumns({QStringLiteral("存/取款流水号"), QStringLiteral("日期"), QStringLiteral("存/取"), QStringLiteral("币种"),
                QStringLiteral("金额"), QStringLiteral("状态说明")},
               {200, 150, 115, 115, 90, 115});
    // Has to follow setColumns, because the loop takes its bound from the model's column count.
    for (int column = 0; column < m_Model->columnCount(); ++column)
        m_Model->setHeaderData(column, Qt::Horizontal, int(AlignmentOf(column)), Qt::TextAlignmentRole);
    // Hidden in the view only: the rows keep all six cells, so the column constants hold for this
    // account too. The kind is read once, when the page is built.
    if (AccountKind() == kIBAccount)
        m_table->hideColumn(0);
    m_table->horizontalHeader()->setSortIndicatorShown(false);

    // textActivated fires on the user's choice only, so the items getTransferDetails adds to the
    // combo don't change the filter.
    connect(m_typeCombo, &QComboBox::textActivated, this, &BankTransferDetails::updateModelFilter);
    connect(m_queryButton, &QPushButton::clicked, this, &BankTransferDetails::queryTransferDetails);
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Money_Detail, this,
            &BankTransferDetails::queryTransferDetails);
}

BankTransferDetails::~BankTransferDetails() = default;

// Goes by the combo's visible text. Whatever matches neither literal, such as another direction
// added from a reply, asks for 0.
int BankTransferDetails::directionType() const
{
    const QString direction = m_typeCombo->currentText();
    if (direction == QStringLiteral("出金"))
        return 2;
    if (direction == QStringLiteral("入金"))
        return 1;
    return 0;
}

void BankTransferDetails::queryTransferDetails()
{
    // The day is taken once and both ends of the period derive from it, so a query sent around
    // midnight can't mix two days.
    const QDate to = today();
    const QDate from = RecordPeriod::FromDate(m_dateCombo->currentText(), to);
    // The branches differ only in the request type. They share one reply slot, which tells them
    // apart by its sender.
    if (AccountKind() == kSTAccount)
        sendQuery(NewQuery<CReqCashIOST>(from, to, directionType()), &BankTransferDetails::getTransferDetails);
    else
        sendQuery(NewQuery<CReqCashIO>(from, to, directionType()), &BankTransferDetails::getTransferDetails);
}

void BankTransferDetails::getTransferDetails(int errorCode, std::string errorMsg)
{
    // Comes before everything else, so that a reply turned away here neither logs nor touches the
    // table.
    if (!answersLatestQuery())
        return;
    // Only logs; whether to go on is decided by acceptedReply, which gets the error code as well.
    if (errorCode != 0)
        qWarning().noquote() << "Get bank transfer details from http server error: " + QString::fromStdString(errorMsg);
    QList<QStringList> rows;
    const std::shared_ptr<CHttpDataComponent>& registry = CHttpTradeCenter::GetInstance()->m_component;
    // The reply belongs to the kind of request that answered, whatever the account is now.
    if (qobject_cast<CReqCashIOST*>(sender())) {
        // Locking keeps the reply alive while its records are read, and gives null if it is
        // already gone. The loop below dereferences it unchecked, so it relies on acceptedReply to
        // turn null away.
        const std::shared_ptr<CRspCashIOST> reply = registry->GetResponse<CRspCashIOST>().lock();
        if (!acceptedReply(errorCode, errorMsg, reply.get()))
            return;
        for (const CRspCashIOST::StCashST& record : reply->list)
            rows << RowTexts(record);
    } else {
        const std::shared_ptr<CRspCashIO> reply = registry->GetResponse<CRspCashIO>().lock();
        if (!acceptedReply(errorCode, errorMsg, reply.get()))
            return;
        std::vector<CRspCashIO::StCash> records;
        reply->GetCashs(records);
        for (const CRspCashIO::StCash& record : records)
            rows << RowTexts(record);
    }

    // Reached only with an accepted reply, whose texts are all in rows by now. Clearing earlier
    // would empty the table for a refused one.
    clearDetails();
    for (const QStringList& row : qAsConst(rows)) {
        addDetailRow(row);
        const QString& direction = row.at(kDirectionColumn);
        // Each direction enters the combo once: three records with the same new title add one
        // item. The match is exact and case-sensitive, in keeping with the case-sensitive filter.
        if (m_typeCombo->findText(direction, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            m_typeCombo->addItem(direction);
    }
    updateEmptyButton();
}

// Removes the rows only; QStandardItemModel::clear would drop the header captions and their
// alignment too.
void BankTransferDetails::clearDetails()
{
    m_Model->removeRows(0, m_Model->rowCount());
}

void BankTransferDetails::addDetailRow(const QStringList& texts)
{
    QList<QStandardItem*> row;
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QStandardItem(texts.at(column));
        item->setTextAlignment(AlignmentOf(column));
        row << item;
    }
    // The model takes ownership of the items.
    m_Model->appendRow(row);
}

void BankTransferDetails::updateModelFilter(QString filter_text)
{
    if (filter_text == QStringLiteral("全部")) {
        // Lifts the filter; to QSortFilterProxyModel, key column -1 stands for all columns.
        m_Proxy->setFilterKeyColumn(-1);
        m_Proxy->setFilterFixedString(QString());
        return;
    }
    m_Proxy->setFilterKeyColumn(kDirectionColumn);
    m_Proxy->setFilterCaseSensitivity(Qt::CaseSensitive);
    // The text is matched literally, so characters special to regular expressions need no
    // escaping. It may stand anywhere in the cell, so a longer title containing it passes too.
    m_Proxy->setFilterFixedString(filter_text);
}
