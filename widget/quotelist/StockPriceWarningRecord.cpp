/*
 * A popup window with two tables: the user's price alerts with live last prices, and the history
 * of alerts that went off. Both are filled by asynchronous requests, and an accepted reply
 * replaces the rows as a whole; a saved or deleted alert shows up by reading the list again.
 * Prices cross two threads: the window sends its keys to the worker m_handler, the worker asks
 * back for quotes, the quote objects on the GUI side post copied values to it, and it returns
 * price texts for the cells. m_rowIndex and m_heldPrices tie instruments to rows and must change
 * together with the model.
 */
#include "StockPriceWarningRecord.h"

#include "CAddWarningDlg.h"
#include "CGlobalSignal.h"
#include "CHttpDataComponent.h"
#include "CMarketTime.h"
#include "CQuoteFactory.h"
#include "CReqWarningDel.h"
#include "CReqWarningHistory.h"
#include "CReqWarningLists.h"
#include "CReqWarningModify.h"
#include "CRequestObj.h"
#include "CRspWarningDel.h"
#include "CRspWarningHistory.h"
#include "CRspWarningLists.h"
#include "CRspWarningModify.h"
#include "CUserMngCenter.h"
#include "CWarningMngCenter.h"
#include "CWarningRecordCache.h"
#include "KestConfig.h"
#include "MarketTables.h"
#include "PriceWarningMsgBox.h"
#include "WarningDeleteMsgbox.h"
#include "WarningQuoteHandler.h"
#include "WidgetLog.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <cmath>
#include <iterator>
#include <utility>

namespace {

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;   // 129
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter; // 130
const char kHeaderStyle[] = "max-height:26px;min-height:26px;background-color:#252B33";
const QString kNone = QStringLiteral("--");

// Positions in the model. Columns 0 and 10 are blank spacers without a name, and 13 is the total
// including them. InitColumnData and ApplyDefaults loop over ranges of these values, so U_Last to
// U_Frequency must stay contiguous.
enum UntriggeredColumn {
    U_Label = 1,
    U_Code = 2,
    U_Name = 3,
    U_Last = 4,
    U_RiseTo = 5,
    U_FallTo = 6,
    U_DayRise = 7,
    U_DayFall = 8,
    U_Frequency = 9,
    U_Modify = 11,
    U_Delete = 12,
    U_Count = 13,
};

// Column 0 is a blank spacer here too. T_Spare is filled like its neighbours but hidden by
// InitTriggeredTable.
enum TriggeredColumn {
    T_Label = 1,
    T_Code = 2,
    T_Name = 3,
    T_Time = 4,
    T_Reason = 5,
    T_Spare = 6,
    T_Count = 7,
};

// The status arrives as a double, so 0 is matched with a tolerance: 0.000001 is accepted, 1 and -1
// are not, and a NaN fails the comparison and counts as refused.
bool StatusAccepted(double status)
{
    return std::fabs(status) < 0.00001;
}

// Asked for anew by each request made here rather than kept, so that a request carries the token
// of the user info as it is at that moment.
std::string Token()
{
    return CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token;
}

// The component must exist before this window is made, because the constructor already sends the
// first list request through it.
CHttpDataComponent& Registry()
{
    return *CWarningMngCenter::GetInstance()->m_pDataComponent;
}

// The reply of a finished call, read while its request reports, when the back end accepted
// it; otherwise logs why not (what failed) and gives null.
template <class TRsp>
std::shared_ptr<TRsp> AcceptedReply(int code, const std::string& message, const char* what)
{
    // Locking turns the registry's weak reference into a shared one, so the reply stays alive as
    // long as the caller holds the result.
    std::shared_ptr<TRsp> reply = Registry().GetResponse<TRsp>().lock();
    if (code == 0 && reply && StatusAccepted(reply->status))
        return reply;
    // When the call itself failed or left no reply, only the caller's message can explain it; a
    // reply that was refused brings its own text.
    qCDebug(lcKestQuoteList).noquote() << "StockPriceWarningRecord:" << what
                                       << QString::fromStdString(code != 0 || !reply ? message : reply->message);
    return nullptr;
}

// A target the back end stores as "0" is not set.
// An unset target comes back as "0", "0.00" or empty (the back end keeps what the
// dialog sent for an empty field).
QString Target(const QString& value, const QString& suffix = QString())
{
    // Parsed with the C locale, because the back end writes a decimal point whatever the user's
    // locale is.
    bool number = false;
    const double target = QLocale::c().toDouble(value.trimmed(), &number);
    // "0.00" parses to 0 and gives "--"; "5.5" with the suffix "%" gives "5.5%". A text that is no
    // number is not taken for unset and is shown as it came, suffix included.
    return value.trimmed().isEmpty() || (number && target == 0) ? kNone : value + suffix;
}

// The back end stamps its records on the brokerage's clock (Hong Kong); the record shows
// the clock of the instrument's market, as the alert's popup does.
QString MarketStamp(const QString& stamp, const QString& exchange)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // Date and time are read apart: read whole, they would be a moment of the machine's zone,
    // which has no such moment in the hour its summer time skips.
    const QDate date = QDate::fromString(stamp.left(10), QStringLiteral("yyyy-MM-dd"));
    // Character 10 is the blank between the two parts, so the time starts at 11.
    const QTime time = QTime::fromString(stamp.mid(11), QStringLiteral("hh:mm:ss"));
    // The length is compared first: at(10) may only be reached with a stamp of 19 characters, and
    // an empty or short one must stop before it. A stamp of another form is shown unchanged rather
    // than dropped.
    if (stamp.size() != format.size() || stamp.at(10) != QLatin1Char(' ') || !date.isValid() || !time.isValid())
        return stamp;
    // Hong Kong and mainland China share UTC+8, so the China zone fits the stamp. A January stamp
    // of 22:30:00 is 14:30:00 UTC and reads 09:30:00 for a market on New York time; the date moves
    // along when the shift passes midnight.
    const QDateTime moment = CMarketTime::At(date, time, CMarketTime::Zone::China);
    return CMarketTime::InZone(moment, CMarketTime::ZoneOf(exchange)).toString(format);
}

// Common look of both tables: nothing in them can be selected, edited or focused, so the user acts
// through the buttons placed in the rows. Column widths are left to the Init methods, since the
// columns exist only once a model is set.
QTableView* MakeTable(const char* objectName, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(objectName));
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWidth(0);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragDropOverwriteMode(false);
    view->setDropIndicatorShown(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setIconSize(QSize(15, 10));
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStyleSheet(QLatin1String(kHeaderStyle));
    return view;
}

// Checkable, so that the button group can keep one tab pressed and its toggled signal can switch
// the page.
QPushButton* MakeTabButton(const char* objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(true);
    button->setFlat(true);
    return button;
}

} // namespace

// The worker gets no parent, because an object with a parent cannot be moved to another thread;
// the destructor therefore deletes it by hand. The order below matters: the form's buttons must
// exist before they are connected, and the models before the first list reply is handled.
StockPriceWarningRecord::StockPriceWarningRecord(QWidget* parent)
    : BasePopupWnd(parent, false)
    , m_handler(new WarningQuoteHandler)
{
    setObjectName(QStringLiteral("StockPriceWarningRecord"));
    BuildForm();
    addMidWidget(m_form);
    setTitleWnd(QStringLiteral("股票预警"));
    hide();

    // A child of the window and not of the form, so that one hint can lie over whichever page is
    // shown. RefreshButtons decides when it is visible and resizeEvent keeps it centred.
    m_emptyButton = new QToolButton(this);
    m_emptyButton->setObjectName(QStringLiteral("empty_button"));
    m_emptyButton->setText(QStringLiteral("暂无记录"));
    m_emptyButton->raise();
    m_emptyButton->hide();

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    InitColumnData();
    // From here on, slots reached through signals run in m_thread's event loop and no longer on
    // the GUI thread.
    m_handler->moveToThread(&m_thread);
    // A queued signal stores copies of its arguments, for which Qt must know their types by name.
    // The set is registered under the spelling with the reference, as the signal's parameter is
    // written; this has to happen before the first emission.
    qRegisterMetaType<QSet<instrument_key>>("QSet<instrument_key>&");
    qRegisterMetaType<instrument_key>("instrument_key");
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");

    // Sender and receiver live on different threads, so these six connections deliver queued: a
    // subscription returns before the worker has seen it, and a price can arrive after its row is
    // gone, which updateRecordPrice allows for.
    connect(m_handler, &WarningQuoteHandler::sigItemPrice, this, &StockPriceWarningRecord::updateRecordPrice);
    connect(this, &StockPriceWarningRecord::sigSubscribeSet, m_handler, &WarningQuoteHandler::SubscribeQuoteSet);
    connect(this, &StockPriceWarningRecord::sigUnsubscribeSet, m_handler, &WarningQuoteHandler::UnsubscribeQuoteSet);
    connect(this, &StockPriceWarningRecord::sigUnsubscribeAll, m_handler, &WarningQuoteHandler::UnsubscribeQuoteAll);
    // The worker never touches the quote objects itself; it asks for them here, so they are
    // created, requested and cancelled on the window's thread.
    connect(m_handler, &WarningQuoteHandler::sigRequestQuote, this, &StockPriceWarningRecord::RequestQuote);
    connect(m_handler, &WarningQuoteHandler::sigCancelQuote, this, &StockPriceWarningRecord::CancelQuote);
    // An alert edited elsewhere reaches this window through the hub; the window sends it to the
    // back end and answers with Signal_WarningFeedback.
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_AddWarning, this,
            &StockPriceWarningRecord::submitPriceWarningRecord);
    // The push is read only while it is delivered: both run directly, popup first.
    connect(CWarningMngCenter::GetInstance(), &CWarningMngCenter::Signal_RecvWaring, this,
            &StockPriceWarningRecord::showPriceWarningBox);
    // Qt calls slots in the order they were connected, so this must stay below the popup's
    // connection. The slot takes no argument and thus does not touch the push.
    connect(CWarningMngCenter::GetInstance(), &CWarningMngCenter::Signal_RecvWaring, this,
            &StockPriceWarningRecord::getPriceWarningRecord);
    connect(m_clearButton, &QPushButton::clicked, this, &StockPriceWarningRecord::OnDeleteAllClicked);

    // Checked before the toggled handlers are connected, so the starting state causes no refresh
    // and no request; the stacked widget already stands on page 0.
    m_untriggeredButton->setChecked(true);
    m_thread.start();
    InitUntriggeredTable();
    InitTriggeredTable();
    m_dumpButton->hide();
    m_addButton->hide();
    // Switching tabs toggles two buttons, one off and one on. Only the one going on acts,
    // otherwise each switch would be handled twice.
    connect(m_untriggeredButton, &QPushButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_stackedWidget->setCurrentIndex(0);
        RefreshButtons();
    });
    // The history is read again at each switch to this tab. Until the reply comes, the rows of the
    // last read stay visible and the buttons are set by them.
    connect(m_triggeredButton, &QPushButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_stackedWidget->setCurrentIndex(1);
        RefreshButtons();
        getWarningHistoryRecord();
    });
    // Loaded although the window is still hidden, because the accepted list also fills
    // CWarningRecordCache. The quotes wait for showEvent.
    getPriceWarningRecord();
}

StockPriceWarningRecord::~StockPriceWarningRecord()
{
    // Quotes end first, so that no snapshot is handed to the worker any more.
    for (CRequestObj* request : qAsConst(m_quoteRequests)) {
        // Cuts the snapshot lambda, whose context is this window, before the object is handed back
        // to the factory.
        request->disconnect(this);
        CQuoteFactory::DestroyObj(request);
    }
    // quit only asks the event loop to end and wait blocks until it has. Without the wait, the
    // worker could be deleted in the middle of one of its slots.
    m_thread.quit();
    m_thread.wait();
    // The thread has ended: nothing of the worker runs any more.
    delete m_handler;
}

// Builds widgets and layouts only; models and column widths follow in the Init methods. The object
// names are what a style sheet can address, so renaming one can change how it looks.
void StockPriceWarningRecord::BuildForm()
{
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("StockPriceWarningRecordForm"));
    m_form->setMinimumSize(801, 385);
    auto* vertical = new QVBoxLayout(m_form);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);

    auto* tabs = new QWidget(m_form);
    tabs->setObjectName(QStringLiteral("tab_widget"));
    auto* row = new QHBoxLayout(tabs);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_untriggeredButton = MakeTabButton("button_untriggered", QStringLiteral("我的预警"), tabs);
    m_triggeredButton = MakeTabButton("button_triggered", QStringLiteral("预警记录"), tabs);
    m_buttonGroup = new QButtonGroup(m_form);
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // Exclusive: pressing one tab releases the other, and pressing the checked one leaves it
    // checked, so RefreshButtons can tell the page from a single button.
    m_buttonGroup->setExclusive(true);
    m_buttonGroup->addButton(m_untriggeredButton);
    m_buttonGroup->addButton(m_triggeredButton);
    row->addWidget(m_untriggeredButton);
    row->addWidget(m_triggeredButton);
    row->addStretch(1);
    m_addButton = new QPushButton(QStringLiteral("新增"), tabs);
    m_addButton->setObjectName(QStringLiteral("button_add"));
    m_addButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton = new QPushButton(QStringLiteral("删除全部"), tabs);
    m_clearButton->setObjectName(QStringLiteral("button_clear"));
    m_dumpButton = new QPushButton(QStringLiteral("清空记录"), tabs);
    m_dumpButton->setObjectName(QStringLiteral("button_dump"));
    m_dumpButton->setFocusPolicy(Qt::NoFocus);
    m_dumpButton->setFlat(false);
    row->addWidget(m_addButton);
    row->addWidget(m_clearButton);
    row->addWidget(m_dumpButton);
    vertical->addWidget(tabs);

    m_stackedWidget = new QStackedWidget(m_form);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto* page = new QWidget(m_stackedWidget);
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_untriggeredView = MakeTable("table_untriggered", page);
    pageLayout->addWidget(m_untriggeredView);
    auto* page2 = new QWidget(m_stackedWidget);
    page2->setObjectName(QStringLiteral("page_2"));
    auto* page2Layout = new QHBoxLayout(page2);
    page2Layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    page2Layout->setContentsMargins(0, 0, 0, 0);
    m_triggeredView = MakeTable("table_triggered", page2);
    page2Layout->addWidget(m_triggeredView);
    // The order fixes the page numbers: 0 is the alert list and 1 the history, as the toggled
    // handlers in the constructor use them.
    m_stackedWidget->addWidget(page);
    m_stackedWidget->addWidget(page2);
    m_stackedWidget->setCurrentIndex(0);
    vertical->addWidget(m_stackedWidget, 1);
}

// Prepares, per column, the roles and values a new cell starts with; ApplyDefaults copies them
// into each added row. It must run before the first row is added.
void StockPriceWarningRecord::InitColumnData()
{
    // Kept as a plain int, the form in which item views read the alignment role.
    const QVariant left = QVariant::fromValue(int(kLeftCentred));
    const QVariant right = QVariant::fromValue(int(kRightCentred));
    const QVariant none = kNone;
    const QVariant songTi = QFont(QStringLiteral("宋体"));

    m_untriggeredDefaults = {
        {U_Label, {{Qt::DecorationRole, QIcon(QStringLiteral(":/skin/default/img/quotelist/label hk.png"))}}},
        {U_Code, {{Qt::DisplayRole, none}, {Qt::TextAlignmentRole, left}}},
        {U_Name, {{Qt::DisplayRole, none}, {Qt::FontRole, songTi}, {Qt::TextAlignmentRole, left}}},
    };
    // Columns 4 to 9, the price, the targets and the frequency, start alike. The button columns 11
    // and 12 get no entry, as they hold widgets instead of text.
    for (int column = U_Last; column <= U_Frequency; ++column)
        m_untriggeredDefaults.insert(column, {{Qt::DisplayRole, none}, {Qt::TextAlignmentRole, right}});

    m_triggeredDefaults = {
        {T_Label, {{Qt::DecorationRole, QIcon(QStringLiteral(":/quotelist/label cn.png"))}}},
        {T_Code, {{Qt::DisplayRole, none}, {Qt::TextAlignmentRole, left}}},
        {T_Name, {{Qt::DisplayRole, none}, {Qt::FontRole, songTi}, {Qt::TextAlignmentRole, left}}},
    };
    for (int column = T_Time; column <= T_Spare; ++column)
        m_triggeredDefaults.insert(column, {{Qt::DisplayRole, none}, {Qt::TextAlignmentRole, left}});

    // Keyed by market, not by exchange: alert rows translate through ExchangeToMarket before the
    // lookup, while history rows pass the exchange text of the reply directly.
    m_labelImages = {
        {QStringLiteral("HKEX"), QStringLiteral(":/skin/default/img/quotelist/label hk.png")},
        {QStringLiteral("US"), QStringLiteral(":/skin/default/img/quotelist/label us.png")},
        {QStringLiteral("SZA"), QStringLiteral(":/skin/default/img/quotelist/label sz.png")},
        {QStringLiteral("SHA"), QStringLiteral(":/skin/default/img/quotelist/label sh.png")},
    };
}

void StockPriceWarningRecord::InitUntriggeredTable()
{
    m_untriggeredModel = new QStandardItemModel(0, U_Count, this);
    const struct
    {
        int column;
        const char* header;
        int width;
        bool left;
    } columns[] = {
        {0, "", 10, false},           {U_Label, "", 25, false},        {U_Code, "代码", 70, true},
        {U_Name, "股票名称", 90, true}, {U_Last, "最新价", 70, false},    {U_RiseTo, "价格涨到", 70, false},
        {U_FallTo, "价格跌到", 70, false}, {U_DayRise, "日涨幅", 70, false}, {U_DayFall, "日跌幅", 70, false},
        {U_Frequency, "提醒频率", 90, false}, {10, "", 30, false},       {U_Modify, "操作", 54, true},
        {U_Delete, "", 54, true},
    };
    // The model takes ownership of the header items. Each header is aligned like the cells beneath
    // it, so the table's flag and InitColumnData must be changed together.
    for (const auto& column : columns) {
        auto* header = new QStandardItem(QString::fromUtf8(column.header));
        header->setTextAlignment(column.left ? kLeftCentred : kRightCentred);
        m_untriggeredModel->setHorizontalHeaderItem(column.column, header);
    }
    // The model comes before the widths: a view without columns has nothing to apply a width to.
    m_untriggeredView->setModel(m_untriggeredModel);
    QHeaderView* header = m_untriggeredView->horizontalHeader();
    header->setDefaultAlignment(kRightCentred);
    // Lifts the style's lower bound on section sizes, so that a spacer of 10 pixels is allowed.
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // The widths add up to 773 while the form is at least 801 wide; the last column takes the
    // remainder, so no bare strip is left at the right.
    header->setStretchLastSection(true);
    for (const auto& column : columns)
        m_untriggeredView->setColumnWidth(column.column, column.width);
}

// Works like the alert table, except that the headers are all left-aligned and two columns do not
// keep the width given in the list.
void StockPriceWarningRecord::InitTriggeredTable()
{
    m_triggeredModel = new QStandardItemModel(0, T_Count, this);
    const struct
    {
        int column;
        const char* header;
        int width;
    } columns[] = {
        {0, "", 10},           {T_Label, "", 25},       {T_Code, "代码", 70}, {T_Name, "股票名称", 150},
        {T_Time, "触发时间", 130}, {T_Reason, "触发原因", 160}, {T_Spare, "", 80},
    };
    for (const auto& column : columns)
        m_triggeredModel->setHorizontalHeaderItem(column.column, new QStandardItem(QString::fromUtf8(column.header)));
    m_triggeredView->setModel(m_triggeredModel);
    QHeaderView* header = m_triggeredView->horizontalHeader();
    header->setDefaultAlignment(kLeftCentred);
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
    for (const auto& column : columns)
        m_triggeredView->setColumnWidth(column.column, column.width);
    // A whole trigger time, also where the face is wider than the one the width was made for.
    const int timeWidth = m_triggeredView->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16;
    // 130 is the floor: a text of 100 pixels asks for 116 and the column stays at 130, one of 120
    // pixels widens it to 136.
    m_triggeredView->setColumnWidth(T_Time, qMax(130, timeWidth));
    // Replaces the fixed mode for this column alone, so the reason is shown at full length and the
    // 160 above does not limit it.
    header->setSectionResizeMode(T_Reason, QHeaderView::ResizeToContents);
    m_triggeredView->setColumnHidden(T_Spare, true);
}

// Brings the window up on the history tab; also run when an alert's popup is confirmed.
void StockPriceWarningRecord::ShowHistory()
{
    // setChecked on a button that is already checked emits no toggled signal, so the history is
    // asked for directly in that case. Otherwise the toggled handler does it, and either way one
    // request is sent.
    if (m_triggeredButton->isChecked())
        getWarningHistoryRecord();
    else
        m_triggeredButton->setChecked(true);
    show();
    raise();
    activateWindow();
    setWindowState(windowState() | Qt::WindowActive);
}

// Goes straight to the request without a confirm box, unlike the delete buttons of this window.
void StockPriceWarningRecord::delPriceWarning(QString market, QString code)
{
    delPriceWarningRecord(AlertSymbol(market, code));
}

// The form in which the delete request names an alert: a code 00001 on an exchange that maps to
// HKEX becomes "00001.HKEX".
QString StockPriceWarningRecord::AlertSymbol(const QString& market, const QString& code)
{
    return code + QLatin1Char('.') + ExchangeToMarket.value(market);
}

// Puts a fresh item into each cell from firstColumn to lastColumn, also where no defaults are
// listed, so callers may use item() there without a null check. Cells outside the range stay
// without an item. The model owns what is set.
void StockPriceWarningRecord::ApplyDefaults(QStandardItemModel* model, const QMap<int, QMap<int, QVariant>>& defaults,
                                            int row, int firstColumn, int lastColumn)
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        auto* item = new QStandardItem;
        const QMap<int, QVariant> roles = defaults.value(column);
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            item->setData(it.value(), it.key());
        model->setItem(row, column, item);
    }
}

// An unlisted market gives a null icon, which replaces the default label, so the row shows no flag
// instead of a wrong one.
QIcon StockPriceWarningRecord::LabelIcon(const QString& market) const
{
    const QString path = m_labelImages.value(market);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

// Appends one alert: default cells first, then texts and the last known price, then the two
// buttons. AcceptList calls it once per record, after the old rows are gone.
void StockPriceWarningRecord::addUntriggeredRow(PriceWarningInfo data)
{
    const int row = m_untriggeredModel->rowCount();
    m_untriggeredModel->insertRow(row);
    ApplyDefaults(m_untriggeredModel, m_untriggeredDefaults, row, U_Label, U_Frequency);
    m_untriggeredModel->item(row, U_Label)->setIcon(LabelIcon(ExchangeToMarket.value(data.market)));
    QStandardItem* code = m_untriggeredModel->item(row, U_Code);
    code->setText(data.code);
    m_untriggeredModel->item(row, U_Name)->setText(data.name);
    // Price targets are shown bare and the daily ones with a percent sign; a target that is not
    // set reads "--" without the sign.
    m_untriggeredModel->item(row, U_RiseTo)->setText(Target(data.riseTo));
    m_untriggeredModel->item(row, U_FallTo)->setText(Target(data.fallTo));
    m_untriggeredModel->item(row, U_DayRise)->setText(Target(data.dayRise, QStringLiteral("%")));
    m_untriggeredModel->item(row, U_DayFall)->setText(Target(data.dayFall, QStringLiteral("%")));
    m_untriggeredModel->item(row, U_Frequency)->setText(data.frequency != 0 ? QStringLiteral("每日一次")
                                                                            : QStringLiteral("仅一次"));
    // A reload builds new rows; without the held price the cell would fall back to "--" until the
    // next quote of that instrument.
    const instrument_key key(data.market, data.code);
    if (const auto held = m_heldPrices.constFind(key); held != m_heldPrices.cend())
        ShowPrice(m_untriggeredModel->item(row, U_Last), *held);

    const struct
    {
        int column;
        const char* text;
        void (StockPriceWarningRecord::*slot)();
    } buttons[] = {
        {U_Modify, "修改", &StockPriceWarningRecord::OnModifyClicked},
        {U_Delete, "删除", &StockPriceWarningRecord::OnDeleteClicked},
    };
    for (const auto& entry : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.text));
        button->setObjectName(QStringLiteral("table_button"));
        button->setFocusPolicy(Qt::NoFocus);
        // Holds the exchange part of the key despite its name. The button stores no row number;
        // InstrumentOfButton finds the row by position.
        button->setProperty("market", data.market);
        connect(button, &QPushButton::clicked, this, entry.slot);
        // The view takes the button over and removes it with the row. The index must belong to the
        // model set on this view.
        m_untriggeredView->setIndexWidget(m_untriggeredModel->index(row, entry.column), button);
    }
    // Stores the code cell, not the row number, since an item knows its current row. The pointer
    // lives only as long as the row, so the index has to be emptied before rows are removed.
    m_rowIndex.insert(key, code);
}

// Appends one history line from finished texts; the trigger time has already been turned to the
// market's clock by the caller.
void StockPriceWarningRecord::addTriggeredRow(QString exchange, QString symbol, QString name, QString reason,
                                              QString triggerTime)
{
    const int row = m_triggeredModel->rowCount();
    m_triggeredModel->insertRow(row);
    ApplyDefaults(m_triggeredModel, m_triggeredDefaults, row, T_Label, T_Spare);
    m_triggeredModel->item(row, T_Label)->setIcon(LabelIcon(exchange));
    m_triggeredModel->item(row, T_Code)->setText(symbol);
    m_triggeredModel->item(row, T_Name)->setText(name);
    m_triggeredModel->item(row, T_Time)->setText(triggerTime);
    m_triggeredModel->item(row, T_Reason)->setText(reason);
}

// Starts a reload from page 1. The table is left as it is until the last page has been accepted,
// so it does not flash empty in between.
void StockPriceWarningRecord::getPriceWarningRecord()
{
    // A reload started while another is being read replaces it.
    m_loading.clear();
    RequestListPage(1);
}

void StockPriceWarningRecord::RequestListPage(int page)
{
    auto& request = Registry().GetRequest<CReqWarningLists>();
    request.m_strToken = Token();
    request.m_nPage = page;
    request.m_nPageSize = kListPageSize;
    // Remembered before sending, as OnListReply takes a reply only from this request. Asking for
    // another page, or reloading, puts a newer request in its place and so makes late replies of
    // the older one void.
    m_listRequest = &request;
    m_listPage = page;
    // Connected before Request, so that a call which reports at once is not missed.
    connect(&request, &CHttpRequest::SigResponse, this, &StockPriceWarningRecord::OnListReply);
    request.Request();
}

// Collects pages in m_loading until the last one, then hands over to AcceptList. One failed page
// discards the pages gathered so far, as part of a list would make the missing alerts look
// deleted.
void StockPriceWarningRecord::OnListReply(int code, std::string message)
{
    if (sender() != m_listRequest.data())
        return;
    // Forgotten at once, so a second report of the same request no longer matches.
    m_listRequest.clear();
    const std::shared_ptr<CRspWarningLists> reply = AcceptedReply<CRspWarningLists>(code, message, "alert list not read:");
    if (!reply) {
        // The table, the cache and the live prices keep what the last whole list gave.
        m_loading.clear();
        RefreshButtons();
        return;
    }
    for (const CRspWarningLists::StWarning& item : reply->list) {
        PriceWarningInfo info;
        // The reply's market and symbol are turned into the key the quotes use. Row index,
        // subscription and cache share this form, so a price finds its row.
        const instrument_key key = WarningQuoteHandler::ListKey(QString::fromStdString(item.market),
                                                                QString::fromStdString(item.symbol));
        info.market = key.exchange;
        info.code = key.code;
        info.name = QString::fromStdString(item.name);
        info.riseTo = QString::fromStdString(item.zd);
        info.fallTo = QString::fromStdString(item.dd);
        info.dayRise = QString::fromStdString(item.zf);
        info.dayFall = QString::fromStdString(item.df);
        // 0 means once and anything but ONLY_ONE counts as daily; addUntriggeredRow and
        // submitPriceWarningRecord read the number the same way.
        info.frequency = item.frequency == "ONLY_ONE" ? 0 : 1;
        m_loading.append(info);
    }
    // The reply is not asked for a total: a full page means there may be more, a shorter one is
    // the last. With a page size of 50, 100 alerts would take three requests, returning 50, 50 and
    // 0. kMaxListPages bounds the chain, and at that limit the pages read so far are accepted.
    if (int(reply->list.size()) >= kListPageSize && m_listPage < kMaxListPages) {
        RequestListPage(m_listPage + 1);
        return;
    }
    AcceptList();
}

// Swaps the complete new list into the table, the price bookkeeping, the subscription and the
// shared cache. An empty list is valid and simply clears them.
void StockPriceWarningRecord::AcceptList()
{
    // Cleared first, because removeRows deletes the items this index points to.
    m_rowIndex.clear();
    m_untriggeredModel->removeRows(0, m_untriggeredModel->rowCount());
    QMap<instrument_key, PriceWarningInfo> records;
    QSet<instrument_key> keys;
    // Takes the pages and leaves m_loading empty in one step, ready for the next reload.
    const QList<PriceWarningInfo> alerts = std::exchange(m_loading, {});
    for (const PriceWarningInfo& info : alerts) {
        const instrument_key key(info.market, info.code);
        // If an instrument occurs twice, the later record replaces the earlier one here, while the
        // table gets a row for both.
        records.insert(key, info);
        addUntriggeredRow(info);
        keys.insert(key);
    }
    m_listedKeys = keys;
    // Drops prices of instruments no longer listed, so the map does not grow and an alert added
    // again later does not start with an old price. erase returns the next valid position, hence
    // no increment in the loop head.
    for (auto it = m_heldPrices.begin(); it != m_heldPrices.end();)
        it = keys.contains(it.key()) ? std::next(it) : m_heldPrices.erase(it);
    // A hidden window subscribes nothing; showEvent sends m_listedKeys when it opens.
    if (isVisible())
        emit sigSubscribeSet(keys);
    CWarningRecordCache::GetInstance()->SwapRecords(records);
    RefreshButtons();
}

// Sets the hint and the delete-all button from the tab and its row count; called after tab
// switches and after list and history replies, failed ones included.
void StockPriceWarningRecord::RefreshButtons()
{
    const bool untriggered = m_untriggeredButton->isChecked();
    const QStandardItemModel* shown = untriggered ? m_untriggeredModel : m_triggeredModel;
    // A table without a model counts as empty.
    const bool empty = !shown || shown->rowCount() == 0;
    m_emptyButton->setVisible(empty);
    if (empty)
        m_emptyButton->raise();
    // Offered only for alerts that exist, so OnDeleteAllClicked has something to send. The history
    // has no delete function here.
    m_clearButton->setVisible(untriggered && !empty);
}

// Asks for a single page and no more, unlike the alert list, so the history shows at most what one
// page brings.
void StockPriceWarningRecord::getWarningHistoryRecord()
{
    auto& request = Registry().GetRequest<CReqWarningHistory>();
    request.m_strToken = Token();
    request.m_nPage = 1;
    request.m_nPageSize = kHistoryPageSize;
    m_historyRequest = &request;
    connect(&request, &CHttpRequest::SigResponse, this, &StockPriceWarningRecord::OnHistoryReply);
    request.Request();
}

void StockPriceWarningRecord::OnHistoryReply(int code, std::string message)
{
    // Quick switching between the tabs can leave several requests under way; only the newest one
    // may fill the table.
    if (sender() != m_historyRequest.data())
        return;
    m_historyRequest.clear();
    const std::shared_ptr<CRspWarningHistory> reply =
        AcceptedReply<CRspWarningHistory>(code, message, "alert history not read:");
    // The earlier rows stay when the history could not be read.
    if (!reply) {
        RefreshButtons();
        return;
    }
    m_triggeredModel->removeRows(0, m_triggeredModel->rowCount());
    // The reason column shows the record's title. For the clock the market stands in when the
    // exchange is empty; the label icon goes by the exchange alone.
    for (const CRspWarningHistory::StWarningHistory& item : reply->list)
        addTriggeredRow(QString::fromStdString(item.exchange), QString::fromStdString(item.symbol),
                        QString::fromStdString(item.name), QString::fromStdString(item.title),
                        MarketStamp(QString::fromStdString(item.created_time),
                                    QString::fromStdString(item.exchange.empty() ? item.market : item.exchange)));
    RefreshButtons();
}

// Finds the alert a row button belongs to by where the button sits at the moment, so it needs no
// update when rows change. Gives nothing when the sender is no widget or lies over no row.
std::optional<instrument_key> StockPriceWarningRecord::InstrumentOfButton(QObject* button) const
{
    auto* widget = qobject_cast<QWidget*>(button);
    if (!widget)
        return std::nullopt;
    // Index widgets are children of the viewport, whose coordinates rowAt expects. With rows 30
    // pixels high and no scrolling, a centre at y 75 is row 2. Beside the rows it returns -1, for
    // which item() gives null.
    const int row = m_untriggeredView->rowAt(widget->geometry().center().y());
    const QStandardItem* code = m_untriggeredModel->item(row, U_Code);
    if (!code)
        return std::nullopt;
    return instrument_key(widget->property("market").toString(), code->text());
}

void StockPriceWarningRecord::OnModifyClicked()
{
    // The key is a copy. exec runs an event loop in which a list reply may remove the row and its
    // button, so nothing of the row may be used after this.
    const std::optional<instrument_key> key = InstrumentOfButton(sender());
    if (!key)
        return;
    CAddWarningDlg dialog;
    dialog.SetInstrument(*key);
    dialog.exec();
}

void StockPriceWarningRecord::OnDeleteClicked()
{
    const std::optional<instrument_key> key = InstrumentOfButton(sender());
    if (key)
        RunDeleteBox(AlertSymbol(key->exchange, key->code), QStringLiteral("确定删除该预警吗？"));
}

// Sends the alerts of the table as one comma-separated text, such as "code1.HKEX,code2.US". The
// delete request takes one symbol or many the same way, so a single path serves both.
void StockPriceWarningRecord::OnDeleteAllClicked()
{
    QStringList symbols;
    for (auto it = m_rowIndex.cbegin(); it != m_rowIndex.cend(); ++it)
        symbols << AlertSymbol(it.key().exchange, it.key().code);
    RunDeleteBox(symbols.join(QLatin1Char(',')), QStringLiteral("确定删除所有预警吗？"));
}

// The request is sent from within exec, and only if the box emits its confirm signal; closing it
// otherwise leaves the alerts alone.
void StockPriceWarningRecord::RunDeleteBox(const QString& payload, const QString& message)
{
    WarningDeleteMsgbox box(payload, message);
    connect(&box, &WarningDeleteMsgbox::signal_confirm, this, &StockPriceWarningRecord::delPriceWarningRecord);
    box.exec();
}

void StockPriceWarningRecord::delPriceWarningRecord(QString symbol_list)
{
    auto& request = Registry().GetRequest<CReqWarningDel>();
    request.m_strToken = Token();
    request.m_strSymbol = symbol_list.toStdString();
    // The rows are not removed here: the list is read again once the back end has accepted, so the
    // table shows what is really stored. After a refusal it stays unchanged. With this window as
    // context, the lambda is dropped if the window goes first.
    connect(&request, &CHttpRequest::SigResponse, this, [this](int code, const std::string& message) {
        if (AcceptedReply<CRspWarningDel>(code, message, "alerts not deleted:"))
            getPriceWarningRecord();
    });
    request.Request();
}

// Sends an alert with its targets as the texts it was given, an empty one included; Target later
// shows such a field as "--".
void StockPriceWarningRecord::submitPriceWarningRecord(PriceWarningInfo data)
{
    auto& request = Registry().GetRequest<CReqWarningModify>();
    request.m_strToken = Token();
    request.m_strExchange = ExchangeToMarket.value(data.market).toStdString();
    request.m_strSymbol = data.code.toStdString();
    request.m_strZd = data.riseTo.toStdString();
    request.m_strDd = data.fallTo.toStdString();
    request.m_strZf = data.dayRise.toStdString();
    request.m_strDf = data.dayFall.toStdString();
    request.m_nFrequency = data.frequency != 0 ? 1 : 0;
    connect(&request, &CHttpRequest::SigResponse, this, &StockPriceWarningRecord::OnModifyReply);
    request.Request();
}

// Sends exactly one Signal_WarningFeedback on each path: the call's code when it failed, -1 when
// there is no reply, else the back end's status. AcceptedReply is not used, as it gives null for a
// refused reply and its status would be lost.
void StockPriceWarningRecord::OnModifyReply(int code, std::string message)
{
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    if (code != 0) {
        qCDebug(lcKestQuoteList).noquote() << "StockPriceWarningRecord: alert not saved:"
                                           << QString::fromStdString(message);
        emit hub->Signal_WarningFeedback(code, QString::fromStdString(message));
        return;
    }
    const std::shared_ptr<CRspWarningModify> reply = Registry().GetResponse<CRspWarningModify>().lock();
    if (!reply) {
        emit hub->Signal_WarningFeedback(-1, QString::fromStdString(message));
        return;
    }
    // Only an accepted change alters the stored list, so only then is it worth reading again.
    if (StatusAccepted(reply->status))
        getPriceWarningRecord();
    else
        qCDebug(lcKestQuoteList).noquote() << "StockPriceWarningRecord: alert refused:"
                                           << QString::fromStdString(reply->message);
    emit hub->Signal_WarningFeedback(reply->status, QString::fromStdString(reply->message));
}

void StockPriceWarningRecord::updateRecordPrice(instrument_key key, QString price, int flag)
{
    // Null when a reload has dropped the instrument while its price was on the way; such a price
    // is ignored.
    QStandardItem* code = m_rowIndex.value(key);
    if (!code)
        return;
    // The row is asked from the item now, as positions may differ from when it was added.
    QStandardItem* last = m_untriggeredModel->item(code->row(), U_Last);
    if (!last)
        return;
    const HeldPrice held{price, flag};
    // Reached only for listed instruments, so prices arriving late do not bring back entries that
    // AcceptList has removed.
    m_heldPrices.insert(key, held);
    ShowPrice(last, held);
}

// Shared by live updates and rebuilt rows, so both look the same. The colour is looked up at each
// call from the stored role number.
void StockPriceWarningRecord::ShowPrice(QStandardItem* cell, const HeldPrice& price)
{
    cell->setText(price.text);
    cell->setForeground(KestConfig::getInstance()->getColor(static_cast<ColorType>(price.colorRole)));
}

// Copies what the popup needs while the push is still valid. show() returns at once, so the reload
// connected to the same signal is not held up, and several alerts can be on screen together.
void StockPriceWarningRecord::showPriceWarningBox(VornQtDataModuleWarningResponsePush* warning_data)
{
    if (!warning_data)
        return;
    auto* box = new PriceWarningMsgBox;
    box->SetAlert(QString::fromStdString(warning_data->GetName()), QString::fromStdString(warning_data->GetSymbol()),
                  warning_data->GetKey(), warning_data->GetValue(), warning_data->GetTimestamp(),
                  QString::fromStdString(warning_data->GetExchange()));
    connect(box, &PriceWarningMsgBox::signal_confirm, this, &StockPriceWarningRecord::ShowHistory);
    box->show();
}

// Keeps one quote object per instrument, made on the first request and used again after a cancel.
void StockPriceWarningRecord::RequestQuote(const instrument_key& requestKey)
{
    // A reference into the map: a missing key is inserted as null and filled in place.
    CRequestObj*& request = m_quoteRequests[requestKey];
    if (!request) {
        request = CQuoteFactory::CreateObj(REQUEST_RAISE_LIST);
        if (!request) {
            // Takes the null entry out again, so the destructor finds only real objects to
            // destroy. The reference is dead after this, hence the immediate return.
            m_quoteRequests.remove(requestKey);
            return;
        }
        // The record belongs to the quote library and lives only while it is delivered:
        // its two values are copied here and cross to the worker by value.
        connect(request, &CRequestObj::quote_signal_dyna, this,
                [handler = m_handler](CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common) {
                    if (!info)
                        return;
                    const QString price = info->m_items[CDynaShowInfo::LAST_PRICE].text;
                    // The last price is coloured by the change, so it shows up or down and not a
                    // colour of its own.
                    const int colorIndex = info->m_items[CDynaShowInfo::CHANGE].colorIndex;
                    // Posted to the worker's thread, where OnDyna runs later with these copies.
                    // Snapshots are handled in the order they were posted.
                    QMetaObject::invokeMethod(
                        handler, [handler, common, price, colorIndex] { handler->OnDyna(common, price, colorIndex); },
                        Qt::QueuedConnection);
                });
    }
    // Outside the block above: a kept object is requested again without a second connection, which
    // would deliver each snapshot twice.
    request->Request(requestKey.exchange, requestKey.code);
}

// Cancels but keeps the object for the next RequestQuote. A snapshot already posted to the worker
// is still handled.
void StockPriceWarningRecord::CancelQuote(const instrument_key& requestKey)
{
    if (CRequestObj* request = m_quoteRequests.value(requestKey))
        request->CancelRequest();
}

void StockPriceWarningRecord::resizeEvent(QResizeEvent* event)
{
    BasePopupWnd::resizeEvent(event);
    // The size must be right before it is centred: in a window 801 wide, a button of 101 is placed
    // at x 350.
    m_emptyButton->adjustSize();
    m_emptyButton->move((width() - m_emptyButton->width()) / 2, (height() - m_emptyButton->height()) / 2);
}

void StockPriceWarningRecord::showEvent(QShowEvent* event)
{
    BasePopupWnd::showEvent(event);
    // A copy goes out, so m_listedKeys cannot be changed through the signal's argument. It may be
    // empty if no list has been accepted yet; AcceptList then subscribes when one arrives.
    QSet<instrument_key> keys = m_listedKeys;
    emit sigSubscribeSet(keys);
}

// Ends the quotes but leaves m_listedKeys and the held prices, so reopening shows the last prices
// at once and subscribes the same rows.
void StockPriceWarningRecord::hideEvent(QHideEvent* event)
{
    BasePopupWnd::hideEvent(event);
    emit sigUnsubscribeAll();
}
