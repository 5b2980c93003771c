/*
 * Draws a month as a grid of days and lets the user pick one. Date changes, whether from the
 * arrows, a cell, the today icon or setSelectedDate, go through change(), which stores the date,
 * redraws the grid and emits clicked. The cells hold only day numbers, so selectItem works out the
 * month from the row, relying on how drawMonth lays out the days.
 */
#include "CalendarWidget.h"

#include "CMarketTime.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kShownMonthColour = "#F4F4F5";
const char* const kOtherMonthColour = "#5D6369";
const char* const kTodayStyle = "border:1px solid #37414D; border-radius:2px;";
const char* const kNoMarkerStyle = "border:0px";
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter; // 132
constexpr int kDayWidth = 36;
constexpr int kDayHeight = 26;
constexpr int kIconSize = 20;

// The layout that receives the item through addItem becomes its owner.
QSpacerItem* Spacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QHBoxLayout* Row(QWidget* owner, const char* name)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

template <class W>
W* Named(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

CalendarWidget::CalendarWidget(QWidget* parent, TodayClock today)
    : QWidget(parent)
    , m_today(std::move(today))
{
    // Comes first, because it creates the table, labels and buttons used below.
    setupForm();
    m_model = new QStandardItemModel(kRows, kColumns, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                                        QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                                        QStringLiteral("周六")});
    // The items are created once; drawMonth only changes their text and colour.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QStandardItem;
            item->setTextAlignment(Qt::Alignment(kCentred));
            m_model->setItem(row, column, item);
        }
    }
    m_icon->setCursor(Qt::PointingHandCursor);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(QIcon(QStringLiteral(":/skin/default/img/records/calendar_today.svg")).pixmap(14, 14));
    m_prev->setIcon(QIcon(QStringLiteral(":/skin/default/img/records/calendar_prev.svg")));
    m_next->setIcon(QIcon(QStringLiteral(":/skin/default/img/records/calendar_next.svg")));
    m_table->horizontalHeader()->setObjectName(QStringLiteral("hview"));
    m_table->verticalHeader()->setObjectName(QStringLiteral("vview"));
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // The model has to be in place before the first drawing, which sets the current cell and
    // attaches the today marker through the table.
    m_table->setModel(m_model);
    // `this->` is needed because the constructor's parameter, already moved from, hides the method
    // of the same name. The clicked signal sent here comes before a creator can connect to it, so
    // the starting date reaches no outside listener.
    change(this->today());

    connect(m_next, &QToolButton::clicked, this, &CalendarWidget::setNextMonth);
    connect(m_prev, &QToolButton::clicked, this, &CalendarWidget::setPrevMonth);
    connect(m_table, &QTableView::clicked, this, &CalendarWidget::selectItem);
    connect(m_table, &QTableView::doubleClicked, this, &CalendarWidget::doubleClicked);
}

CalendarWidget::~CalendarWidget() = default;

QDate CalendarWidget::today() const
{
    // The brokerage's day (Hong Kong): the record pages send it to its back end.
    return m_today ? m_today() : CMarketTime::Today(CMarketTime::Zone::China);
}

void CalendarWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CalendarWidget"));
    // Fixed: the drop-down menu would shrink it to its size hint.
    setFixedSize(306, 241);
    setStyleSheet(QString());
    setWindowTitle(QCoreApplication::translate("CalendarWidget", "Form"));

    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);

    m_head = Named<QWidget>(this, "head");
    QHBoxLayout* head = Row(m_head, "horizontalLayout");
    m_prev = Named<QToolButton>(m_head, "button_prev");
    m_title = Named<QLabel>(m_head, "date_str");
    m_next = Named<QToolButton>(m_head, "button_next");
    head->addWidget(m_prev);
    head->addItem(Spacer());
    head->addWidget(m_title);
    head->addItem(Spacer());
    head->addWidget(m_next);
    vertical->addWidget(m_head);

    m_table = Named<QTableView>(this, "table_widget");
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setFrameShadow(QFrame::Plain);
    m_table->setLineWidth(0);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setAutoScroll(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setProperty("showDropIndicator", false);
    m_table->setDragDropOverwriteMode(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setCornerButtonEnabled(false);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setDefaultSectionSize(kDayWidth);
    columns->setMinimumSectionSize(kDayWidth);
    columns->setHighlightSections(false);
    columns->setCascadingSectionResizes(false);
    QHeaderView* rows = m_table->verticalHeader();
    rows->setVisible(false);
    rows->setDefaultSectionSize(kDayHeight);
    rows->setMinimumSectionSize(kDayHeight);
    rows->setHighlightSections(false);
    rows->setCascadingSectionResizes(false);
    vertical->addWidget(m_table);

    m_status = Named<QWidget>(this, "widget_status");
    QHBoxLayout* status = Row(m_status, "horizontalLayout_2");
    m_icon = Named<QLabel>(m_status, "label_icon");
    m_todayLabel = Named<QLabel>(m_status, "label_today");
    status->addItem(Spacer());
    status->addWidget(m_icon);
    status->addWidget(m_todayLabel);
    status->addItem(Spacer());
    vertical->addWidget(m_status);
}

// The grid is redrawn before the signal goes out, so a listener finds the calendar already showing
// the new date.
void CalendarWidget::change(const QDate& date)
{
    m_date = date;
    drawMonth(m_date);
    emit clicked(m_date);
}

// Setting the date from code emits clicked just as a user's click does, so a listener that calls
// this in reply would be called again.
void CalendarWidget::setSelectedDate(const QDate& date)
{
    change(date);
}

void CalendarWidget::setNextMonth()
{
    // addMonths keeps the day where it can and otherwise takes the month's last one: the 31st of
    // January becomes the 28th or 29th of February, and a further step gives that same day in
    // March.
    change(m_date.addMonths(1));
}

void CalendarWidget::setPrevMonth()
{
    change(m_date.addMonths(-1));
}

void CalendarWidget::drawMonth(const QDate& date)
{
    // The marker label stays attached to its cell when another month is drawn, so its frame is
    // taken off first; otherwise a cell that is no longer today would keep it.
    if (m_todayMarker)
        m_todayMarker->setStyleSheet(QLatin1String(kNoMarkerStyle));
    const QDate first(date.year(), date.month(), 1);
    // Today is read at each drawing: a calendar kept open past midnight frames the new day.
    const QDate now = today();
    m_todayLabel->setText(QStringLiteral("今天：") + now.toString(QStringLiteral("yyyy-MM-dd")));
    // The columns start on Sunday, while dayOfWeek counts Monday as 1 and Sunday as 7. A first on
    // a Wednesday goes back 3 days to the Sunday before it. A first on a Sunday goes back 7, so
    // the top row then belongs wholly to the previous month.
    QDate day = first.addDays(-first.dayOfWeek());
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column, day = day.addDays(1)) {
            QStandardItem* item = m_model->item(row, column);
            item->setForeground(QColor(QLatin1String(day.month() == date.month() ? kShownMonthColour
                                                                                  : kOtherMonthColour)));
            const QModelIndex index = m_model->index(row, column);
            // Moves the table's selection to the shown date, also when the change came from an
            // arrow or from code.
            if (day == date)
                m_table->setCurrentIndex(index);
            if (day == now) {
                // A label left in this cell by an earlier drawing is used again. It carries no
                // text, only the frame; the day number comes from the item beneath it.
                auto* marker = qobject_cast<QLabel*>(m_table->indexWidget(index));
                if (!marker) {
                    marker = new QLabel;
                    m_table->setIndexWidget(index, marker);
                }
                marker->setStyleSheet(QLatin1String(kTodayStyle));
                m_todayMarker = marker;
            }
            item->setText(QString::number(day.day()));
        }
    }
    m_title->setText(QStringLiteral("%1年%2月").arg(date.year()).arg(date.month()));
}

void CalendarWidget::selectItem(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The cell's text is the day number alone; the month follows from the row below.
    const int day = m_model->data(index).toString().toInt();
    QDate month = m_date;
    // The top row holds the end of the previous month and at most the first 6 days of the shown
    // one, so a 30 there means the month before. From the fifth row on, the shown month's days are
    // 22 or later, so a 3 there belongs to the next month.
    if (index.row() == 0 && day > 15)
        month = month.addMonths(-1);
    else if (index.row() > 3 && day < 15)
        month = month.addMonths(1);
    const QDate picked(month.year(), month.month(), day);
    // A cell whose text gives no real date is ignored and the current date stays.
    if (picked.isValid())
        change(picked);
}

void CalendarWidget::mousePressEvent(QMouseEvent* event)
{
    // The icon's position is relative to the status bar, so the bar's own position is added to get
    // the calendar's coordinates, in which the event is given.
    const QRect icon(m_icon->pos() + m_status->pos(), m_icon->size());
    // Only a left press on the icon jumps to today; the date text beside it lies outside this
    // rectangle.
    if (event->button() == Qt::LeftButton && icon.contains(event->pos()))
        change(today());
}
