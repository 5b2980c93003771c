/*
 * Lists today's orders and starts their cancellation. slotGetDatas keeps the records and shows the
 * rows; row i and m_records[i] are taken as the same order, so both must come from one update.
 * Either kind of click leads to StartCancel, which checks the row and its operation cell, reports
 * the event and opens the confirmation. FillCancelConfirm fills that popup with the code and name
 * from the row and the rest from the record. On the ST account it also looks up a linked order by
 * its number, so that the popup can show both legs.
 */
#include "TodayEntrustView.h"

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CTradeTableView.h"
#include "NoticeSupport.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"
#include "TradeOrderPopupWnd.h"

#include <QHeaderView>

namespace {

constexpr int kCancelMode = 4;
constexpr int kStopRowHeight = 40;
constexpr int kRowHeight = 26;
// The place of "订单类型" in the ST headers; it must move with them, since slotGetDatas reads the stop
// orders from this column.
constexpr int kOrderTypeColumnST = 4;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Decimals of a futures price by its product code.
int FuturesDecimals(const QString& product)
{
    if (product == QLatin1String("HSI") || product == QLatin1String("MHI"))
        return 0;
    if (product == QLatin1String("GC"))
        return 1;
    // Any other code, an empty one included, gets three, the same as the default in
    // FillCancelConfirm.
    return 3;
}

} // namespace

TodayEntrustView::TodayEntrustView(QWidget* parent)
    : CBaseRecordView(QStringLiteral("暂无委托"), false, parent)
{
    // The columns, model and painter are fixed here for the life of the view. slotGetDatas and
    // FillCancelConfirm ask for the account kind again, so they rely on it still being the one the
    // view was built for.
    const bool st = AccountKind() == kStAccount;
    const QStringList headers =
        st ? QStringList{QString(),
                         QString(),
                         QStringLiteral("代码"),
                         QStringLiteral("名称"),
                         QStringLiteral("订单类型"),
                         QStringLiteral("委托价格"),
                         QStringLiteral("委托数量"),
                         QStringLiteral("委托方向"),
                         QStringLiteral("委托状态"),
                         QStringLiteral("委托时间"),
                         QStringLiteral("操作"),
                         QString()}
           : QStringList{QString(),
                         QStringLiteral("代码"),
                         QStringLiteral("名称"),
                         QStringLiteral("委托价格"),
                         QStringLiteral("委托数量"),
                         QStringLiteral("委托方向"),
                         QStringLiteral("委托状态"),
                         QStringLiteral("委托时间"),
                         QStringLiteral("操作"),
                         QString()};
    // The casts give both branches of the conditional a common base pointer, which it needs to
    // compile.
    CBaseTradeMode* model =
        st ? static_cast<CBaseTradeMode*>(new TodayEntrustModeST(this)) : new TodayEntrustMode(this);
    CBaseRecordDelegate* painter = st ? static_cast<CBaseRecordDelegate*>(new ModeSTdelegateData(headers.size()))
                                      : new ModedelegateData(headers.size());
    // Pairs of column and width. headers.size() - 2 is the operation column: 10 with the twelve ST
    // headers, 8 with the ten others.
    QVector<QPair<int, int>> widths = {{0, kMarketColumnWidth}, {headers.size() - 2, 50}};
    if (st)
        widths.append({1, 40});
    Attach(headers, model, painter, widths);
    SpreadColumnsOverWidth();
    // Connected by text, so a mismatch in the parameter types shows up at run time rather than at
    // compile time.
    connect(CBaseDataManage::GetInstance(), SIGNAL(sigTodayAll(QVector<QStringList>, QVector<EntrustInfos>)), this,
            SLOT(slotGetDatas(QVector<QStringList>, QVector<EntrustInfos>)));
    connect(Table(), SIGNAL(clicked(QModelIndex)), this, SLOT(slotViewClicked(QModelIndex)));
    connect(Table(), SIGNAL(doubleClicked(QModelIndex)), this, SLOT(slotViewDoubleClicked(QModelIndex)));
}

QSize TodayEntrustView::minimumSizeHint() const
{
    // Through the narrow last column too, so that no scroll bar is left to reach a few pixels.
    return QSize(NarrowestWidthThrough(Headers().size() - 1), CBaseRecordView::minimumSizeHint().height());
}

void TodayEntrustView::reqTodayAll()
{
    if (Sender())
        Sender()->TodayAll();
}

int TodayEntrustView::findEntrustRow(const QString& orderNo) const
{
    return FindEntrust(m_records, orderNo);
}

int TodayEntrustView::FindEntrust(const QVector<EntrustInfos>& records, const QString& orderNo)
{
    // An order without a partner has an empty linked number; without this check it would match a
    // record whose own number is empty.
    if (orderNo.isEmpty())
        return -1;
    const std::string wanted = orderNo.toStdString();
    for (int i = 0; i < records.size(); ++i)
        if (records[i].orderNo == wanted)
            return i;
    return -1;
}

void TodayEntrustView::slotGetDatas(QVector<QStringList> rows, QVector<EntrustInfos> records)
{
    // Stored before the rows are shown, so that a lookup made during ShowRows already finds the
    // records belonging to them.
    m_records = std::move(records);
    ShowRows(rows);
    if (AccountKind() != kStAccount)
        return;
    // Stop orders show their trigger price on a second line.
    for (int i = 0; i < Rows().size(); ++i) {
        // A match on part of the text: "止损限价盘" gets 40 pixels, a plain "限价盘" 26. Both heights are
        // set, because the same row may have held a stop order before the update.
        const bool stop = Rows()[i].value(kOrderTypeColumnST).contains(QStringLiteral("止损"));
        Table()->setRowHeight(i, stop ? kStopRowHeight : kRowHeight);
    }
}

void TodayEntrustView::slotViewClicked(const QModelIndex& index)
{
    if (index.isValid() && index.column() == OperationColumn())
        StartCancel(index.row());
}

void TodayEntrustView::slotViewDoubleClicked(const QModelIndex& index)
{
    if (index.isValid())
        StartCancel(index.row());
}

void TodayEntrustView::StartCancel(int row)
{
    // Rows and records arrive as separate lists, so the row must exist in both.
    if (row < 0 || row >= Rows().size() || row >= m_records.size())
        return;
    const QStringList& cells = Rows()[row];
    // "0" marks an order that cannot be cancelled; a double-click elsewhere on its row ends here
    // too.
    if (OperationColumn() < 0 || OperationColumn() >= cells.size() || cells[OperationColumn()] == QLatin1String("0"))
        return;
    // Tested before the event is reported: a further click while the confirmation is open brings
    // it forward without counting a second "trade_cancel". showCancelConfirm tests again because
    // it can be called directly.
    if (RaiseCancelConfirm())
        return;
    reportCancelEvent(m_records[row]);
    showCancelConfirm(cells, row);
}

void TodayEntrustView::reportCancelEvent(const EntrustInfos& record)
{
    CSerializeDataToJson data;
    data.AddValue("price_type", Text(record.orderTypeText));
    data.AddValue("contract", Text(record.symbol));
    CSensorsDataManager::GetInstance()->AddEvent("trade_cancel", data);
}

void TodayEntrustView::showCancelConfirm(const QStringList& row, int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_records.size())
        return;
    if (RaiseCancelConfirm())
        return;
    m_cancelPopup = new TradeOrderPopupWnd(kCancelMode, this);
    m_cancelPopup->KeepSenderWith(this);
    FillCancelConfirm(*m_cancelPopup, row, m_records[rowIndex]);
    KestNotice::ShowModal(m_cancelPopup);
}

bool TodayEntrustView::RaiseCancelConfirm() const
{
    return KestNotice::RaiseIfOpen(m_cancelPopup);
}

void TodayEntrustView::FillCancelConfirm(TradeOrderPopupWnd& popup, const QStringList& row,
                                         const EntrustInfos& record) const
{
    const bool st = AccountKind() == kStAccount;
    // The ST rows carry the asset type before the code.
    const int codeColumn = st ? 2 : 1;
    // The name stands right after the code: columns 2 and 3 on ST, 1 and 2 otherwise. value()
    // gives an empty text if the row is shorter.
    FillCancelConfirm(popup, row.value(codeColumn), row.value(codeColumn + 1), record, st, m_records);
}

void TodayEntrustView::FillCancelConfirm(TradeOrderPopupWnd& popup, const QString& code, const QString& name,
                                         const EntrustInfos& record, bool st, const QVector<EntrustInfos>& records)
{
    popup.setTitleText(QStringLiteral("撤单提醒"));
    // Three decimals hold for everything but ST futures, which take theirs from the product code
    // below.
    int decimals = 3;
    const double contractSize = Text(record.contractUnit).toDouble();
    if (st) {
        const QString assetType = Text(record.assetType);
        if (assetType == QLatin1String("Stock")) {
            popup.setProductType(QStringLiteral("股票"));
            popup.showContractSizeRow(false);
        } else if (assetType == QLatin1String("CfdOnStock")) {
            popup.setProductType(QStringLiteral("差价合约"));
            popup.showContractSizeRow(false);
        } else if (assetType == QLatin1String("ContractFutures")) {
            popup.setProductType(QStringLiteral("期货"));
            popup.showContractSizeRow(true);
            popup.setContractSize(contractSize, Text(record.futureType));
            decimals = FuturesDecimals(Text(record.futureType));
        }
    }
    popup.setDirection(Text(record.sideText));
    const QString orderNo = Text(record.orderNo);
    const QString linkedNo = Text(record.relatedOrderNo);
    // A linked pair goes in as both numbers, this order's first: "1001" with partner "1002" gives
    // "1001,1002". Without a partner the key is "1001".
    popup.setOrderKey(linkedNo.isEmpty() ? orderNo : QStringLiteral("%1,%2").arg(orderNo, linkedNo));
    popup.setCode(code);
    popup.setName(name);
    popup.setQuantity(Text(record.quantity).toInt(nullptr, 10));

    const QString price = Text(record.price);
    const QString orderType = Text(record.orderTypeText);
    const auto number = [](const std::string& text) { return Text(text).toDouble(); };
    // "contains" lets in both "限价盘" and "止损限价盘"; the exact comparison below then tells the two
    // legs apart.
    if (st && orderType.contains(QStringLiteral("限价盘"))) {
        // An empty or unlisted partner number gives -1 and so a null pointer; the popup then gets
        // this order's leg alone.
        const int linkedRow = FindEntrust(records, linkedNo);
        const EntrustInfos* linked = linkedRow >= 0 ? &records[linkedRow] : nullptr;
        if (orderType == QStringLiteral("止损限价盘")) {
            // The stop-loss leg; its partner, when listed, is the take-profit leg.
            popup.setLossOrderType(orderType);
            popup.setStopLossPrice(price.toDouble(), decimals);
            popup.setStopTriggerPrice(number(record.lossPrice), decimals);
            if (linked) {
                popup.setOrderType(Text(linked->orderTypeText));
                popup.setTakeProfitPrice(number(linked->price), decimals);
            }
        } else {
            // Here this order is the take-profit leg and the partner supplies the stop side. With
            // a price of 52 here, and a price of 47 and a lossPrice of 48 on the partner, the
            // popup gets take-profit 52, stop-loss 47 and trigger 48.
            popup.setOrderType(orderType);
            popup.setTakeProfitPrice(price.toDouble(), decimals);
            if (linked) {
                popup.setLossOrderType(Text(linked->orderTypeText));
                popup.setStopLossPrice(number(linked->price), decimals);
                popup.setStopTriggerPrice(number(linked->lossPrice), decimals);
            }
        }
        popup.setValidity(Text(record.validity));
    } else if (price == QStringLiteral("市价")) {
        popup.setPriceText(price);
    } else {
        // Reached by non-ST orders with a numeric price and by ST orders that are not limit
        // orders. An "HSI" future is shown without decimals, a stock with three.
        popup.setPrice(price.toDouble(), decimals);
    }
}
