/*
 * Shows the account's applications as rows and opens a progress or a revocation popup from a
 * click. An accepted answer is turned into two parallel lists, the displayed cells and the step
 * infos, which share the row index. A click reads the cells to decide whether an action is
 * allowed, and the step info for the values it needs. Both popups are reused, so each click fills
 * its popup before showing it.
 */
#include "SubscribRecordView.h"

#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CTradeTableView.h"
#include "IpoStatusWidget.h"
#include "RevokePopupWnd.h"
#include "SubscribeTexts.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"

#include <cmath>
#include <limits>

namespace {

// Width of the blank column at the right end.
constexpr int kLastColumnWidth = 100;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A reply text read as a decimal integer; anything else counts 0.
int DecimalInt(const std::string& text)
{
    // As a failed reading gives 0, an empty or unreadable status is shown as not yet announced.
    bool ok = false;
    const int value = Text(text).toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

SubscribRecordView::SubscribRecordView(QWidget* parent)
    : IpoOrdersView(QStringLiteral("暂无认购记录"), QStringLiteral("认购记录"), kType, parent)
    // Popups of this list: they go with it, also while one is open.
    , m_statusPopup(new IpoStatusWidget(this))
    , m_revokePopup(new RevokePopupWnd(this))
{
    const QStringList headers = {QStringLiteral("认购代码"), QStringLiteral("认购股票"), QStringLiteral("认购金额"),
                                 QStringLiteral("认购价格"), QStringLiteral("认购数量"), QStringLiteral("上市日期"),
                                 QStringLiteral("融资金额"), QStringLiteral("预计利息"), QStringLiteral("中签结果"),
                                 QStringLiteral("中签进度"), QStringLiteral("操作"),     QString()};
    Attach(headers, new RecordMode(this), new RecordModedelegateData(headers.size()),
           {{headers.size() - 1, kLastColumnWidth}});
    connect(Table(), &QAbstractItemView::clicked, this, &SubscribRecordView::slotViewClicked);
}

SubscribRecordView::~SubscribRecordView() = default;

// Builds the cells in the order of the constructor's headers. The columns for progress (9) and
// operation (10) hold codes that slotViewClicked compares, not display text.
QStringList SubscribRecordView::RecordRow(const CRspIPOOrders::StIPOOrder& order)
{
    // Below the smallest positive double, zero and negatives included, nothing was financed.
    const auto financed = [](const std::string& amount) {
        bool ok = false;
        const double value = Text(amount).toDouble(&ok);
        return ok && std::isfinite(value) && value >= std::numeric_limits<double>::min() ? HkdAmount(amount)
                                                                                         : QStringLiteral("----");
    };
    QString result;
    QString progress;
    switch (DecimalInt(order.status)) {
    case 0:
        result = QStringLiteral("待公布");
        progress = QStringLiteral("0");
        break;
    case 1:
        // The share count goes in as sent, without digit grouping.
        result = QStringLiteral("中签%1股").arg(Text(order.actual_qty));
        progress = QStringLiteral("1");
        break;
    case 2:
        result = QStringLiteral("未中签");
        progress = QStringLiteral("2");
        break;
    // Takes 3 and every other number, negatives included; the progress code "3" is what blocks the
    // progress popup.
    default:
        result = QStringLiteral("申购取消");
        progress = QStringLiteral("3");
        break;
    }
    return {SubscribeCodeText(order.symbol, order.exchange_code),
            Text(order.name),
            HkdAmount(order.apply_amt),
            HkdPrice(order.price),
            Quantity(order.apply_qty),
            Text(order.true_listing_date),
            financed(order.loan_amt),
            financed(order.interest),
            result,
            progress,
            Text(order.allow_web_cancel),
            QString()};
}

void SubscribRecordView::RequestIpoOrders()
{
    SendRequest(this, &SubscribRecordView::slotRecordIpoOrderRsq);
}

void SubscribRecordView::slotRecordIpoOrderRsq(int nErrorCode, std::string szErrorMsg)
{
    // Without a value the old rows and step infos both stay, so they still match. An accepted
    // answer without records does have a value, an empty list, and clears the table.
    const std::optional<std::vector<CRspIPOOrders::StIPOOrder>> records = TakeRecords(nErrorCode, szErrorMsg);
    if (!records)
        return;
    // Cleared first, since the infos are appended below: leftovers would shift every row to
    // another application's data.
    m_steps.clear();
    QVector<QStringList> rows;
    for (const CRspIPOOrders::StIPOOrder& order : *records) {
        rows.append(RecordRow(order));
        m_steps.push_back(IpoStepInfo::From(order));
    }
    ShowRows(rows);
}

void SubscribRecordView::slotViewClicked(const QModelIndex& index)
{
    const int row = index.row();
    // The row is checked against both lists, as each is indexed below.
    if (!index.isValid() || row < 0 || row >= Rows().size() || std::size_t(row) >= m_steps.size())
        return;
    // Counted from the end of the twelve headers: 12 - 3 = 9 for progress and 12 - 2 = 10 for the
    // operation. A column added behind them would shift both.
    const int progressColumn = Headers().size() - 3;
    const int operationColumn = Headers().size() - 2;
    const QStringList& cells = Rows()[row];
    const IpoStepInfo& info = m_steps[std::size_t(row)];
    // A cancelled application, code "3", has no progress to show; its click does nothing.
    if (index.column() == progressColumn && cells.value(progressColumn) != QLatin1String("3")) {
        SendClickEvent(Text(info.symbol), QStringLiteral("中签进度查询"));
        // All four steps are set each time, otherwise the popup would keep dates of the
        // application shown before.
        m_statusPopup->SetStep(1, QStringLiteral("冻结资金"), Text(info.frozen_date));
        m_statusPopup->SetStep(2, QStringLiteral("扣除资金"), Text(info.apply_date));
        m_statusPopup->SetStep(3, QStringLiteral("中签结果"), Text(info.allot_date));
        m_statusPopup->SetStep(4, QStringLiteral("上市交易"), Text(info.true_listing_date));
        bool ok = false;
        const uint step = Text(info.process_status).toUInt(&ok, 10);
        // A status that is no unsigned number becomes 0, which is outside 1 to 4: the popup opens
        // with its texts but without a track.
        m_statusPopup->SetCurrentStep(ok ? int(step) : 0);
        m_statusPopup->show();
        m_statusPopup->raise();
        m_statusPopup->activateWindow();
    } else if (index.column() == operationColumn && cells.value(operationColumn) != QLatin1String("N")) {
        SendClickEvent(Text(info.symbol), QStringLiteral("撤销"));
        // Both must be set before the popup shows, because its sure button sends whatever it holds
        // at that moment.
        m_revokePopup->SetSymbol(Text(info.symbol));
        m_revokePopup->SetExchange(Text(info.exchange_code));
        m_revokePopup->show();
        m_revokePopup->raise();
        m_revokePopup->activateWindow();
    }
}

// Called only once a click has passed its row's check, so clicks without effect are not recorded.
void SubscribRecordView::SendClickEvent(const QString& symbol, const QString& clickName)
{
    CSerializeDataToJson data;
    data.AddValue("contract", symbol.toStdString());
    data.AddValue("click_name", clickName.toStdString());
    CSensorsDataManager::GetInstance()->AddEvent("ipo_his", data);
}
