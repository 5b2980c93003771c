/*
 * Runs a history page with a date range, a query button and a record table. The two date buttons
 * hold the range as text, and queries, the calendar and the day check all read it back from there.
 * Showing the page, pressing the query button or a moved range leads to slotQuer, which brings the
 * range up to date, refuses a reversed one and hands the rest to Ask. Rows come back through
 * slotGetDatas. A range ending today follows the date when the day changes, while one ending on
 * another day stays as picked.
 */
#include "CBaseHistoryView.h"

#include "CButtonFactory.h"
#include "CTradeTableView.h"
#include "RecordPeriod.h"
#include "RecordToast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr int kBlueButton = 2;
constexpr int kSpacing = 15;
// 60 * 1000 ms is one minute, so a page left open over midnight notices the new day within about
// that time.
constexpr int kDayCheckMs = 60 * 1000;

QPushButton* DateButton()
{
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("dateTime"));
    return button;
}

} // namespace

CBaseHistoryView::CBaseHistoryView(const QString& title, const QString& emptyText, const QStringList& headers,
                                   TodayClock today, QWidget* parent)
    : CBaseRecordView(emptyText, false, parent)
    , m_titleWidget(new QWidget)
    , m_topWidget(new QWidget)
    , m_fromButton(DateButton())
    , m_toButton(DateButton())
    , m_symbolLabel(new QLabel(QStringLiteral("-")))
    , m_titleLabel(new QLabel(title))
    , m_queryButton(CButtonFactory::GetInstance()->CreateButton(kBlueButton, 60, 24))
    , m_titleLayout(new QHBoxLayout)
    , m_topLayout(new QVBoxLayout)
    , m_calendar(new CalendarWidget(this, std::move(today)))
    , m_dayTimer(new QTimer(this))
{
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_topWidget->setObjectName(QStringLiteral("topWidget"));
    m_symbolLabel->setObjectName(QStringLiteral("symbolLabel"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_queryButton->setText(QStringLiteral("查询"));

    AttachOrderTable(headers);

    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(m_calendar);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("calendar_menu"));
    m_menu->addAction(action);
    // Both buttons open the same menu and calendar, so the slots tell which date is meant by which
    // button is down.
    m_fromButton->setMenu(m_menu);
    m_toButton->setMenu(m_menu);
    connect(m_calendar, &CalendarWidget::clicked, this, &CBaseHistoryView::sloyUpdateButtonDate);
    connect(m_calendar, &CalendarWidget::doubleClicked, this, &CBaseHistoryView::onCalendarDoubleClicked);
    connect(m_menu, &QMenu::aboutToShow, this, &CBaseHistoryView::onMenuAboutToShow);
    // An open popup menu receives the mouse presses made outside it, so a press on the query
    // button has to be caught at the menu.
    m_menu->installEventFilter(this);
    // The clock was moved into the calendar, so the day is read through it from here on.
    m_today = m_calendar->today();
    m_fromButton->setText(RecordPeriod::WireText(m_today.addDays(-kDaysBack)));
    m_toButton->setText(RecordPeriod::WireText(m_today));
    m_dayTimer->setObjectName(QStringLiteral("dayCheck"));
    m_dayTimer->setInterval(kDayCheckMs);
    connect(m_dayTimer, &QTimer::timeout, this, &CBaseHistoryView::onDayCheck);

    m_titleLayout->addSpacing(kSpacing);
    m_titleLayout->addWidget(m_titleLabel);
    m_titleLayout->addSpacing(kSpacing);
    m_titleLayout->addWidget(m_fromButton);
    m_titleLayout->addWidget(m_symbolLabel);
    m_titleLayout->addWidget(m_toButton);
    m_titleLayout->addSpacing(kSpacing);
    m_titleLayout->addWidget(m_queryButton);
    m_titleLayout->addStretch();
    m_titleWidget->setLayout(m_titleLayout);

    // The page's layout holds the title bar and the table together above the prompt.
    auto* page = static_cast<QVBoxLayout*>(layout());
    // The cast above holds only while the base class installs a QVBoxLayout. The table is taken
    // out of that layout before it joins the inner one.
    page->removeWidget(Table());
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setSpacing(0);
    m_topLayout->addWidget(m_titleWidget);
    m_topLayout->addWidget(Table());
    m_topWidget->setLayout(m_topLayout);
    page->insertWidget(0, m_topWidget, 1);

    connect(m_queryButton, &QPushButton::clicked, this, &CBaseHistoryView::slotQuer);
}

CBaseHistoryView::~CBaseHistoryView() = default;

void CBaseHistoryView::slotQuer()
{
    // Without a sender nothing is asked, and the dates are not moved either.
    if (!Sender())
        return;
    // Runs before the buttons are read, so the query uses the moved range. The result can be
    // ignored because a query follows anyway.
    followToday();
    const QDate from = RecordPeriod::FromWireText(m_fromButton->text());
    const QDate to = RecordPeriod::FromWireText(m_toButton->text());
    // Only two valid dates in the wrong order are refused; equal dates make a one-day range, and
    // text that does not parse goes on to Ask unchanged.
    if (from.isValid() && to.isValid() && from > to) {
        ShowRecordToast(this, false, QStringLiteral("开始日期不能晚于结束日期"), QStringLiteral("history_dates_refused"));
        return;
    }
    Ask(m_fromButton->text(), m_toButton->text());
}

// A button stays down while its menu is open, which marks the date being picked; if the from
// button is not down, the to date is set. Only the text changes here, and no query is sent.
void CBaseHistoryView::sloyUpdateButtonDate(QDate date)
{
    (m_fromButton->isDown() ? m_fromButton : m_toButton)->setText(RecordPeriod::WireText(date));
}

void CBaseHistoryView::slotGetDatas(QVector<QStringList> rows)
{
    ShowRows(rows);
}

void CBaseHistoryView::showEvent(QShowEvent* event)
{
    // Not the base's refresh of the trade page: this page asks for its own records.
    QWidget::showEvent(event);
    m_dayTimer->start();
    // The timer stands still while the page is hidden, so a day change in that time is caught by
    // the followToday call inside slotQuer.
    slotQuer();
}

void CBaseHistoryView::hideEvent(QHideEvent* event)
{
    m_dayTimer->stop();
    QWidget::hideEvent(event);
}

// Moves the range along when the day has changed and returns whether it moved. If today goes from
// the 10th to the 11th, a to date of the 10th becomes the 11th; a to date of the 8th stays and the
// result is false.
bool CBaseHistoryView::followToday()
{
    const QDate now = m_calendar->today();
    if (now == m_today)
        return false;
    bool moved = false;
    if (RecordPeriod::FromWireText(m_toButton->text()) == m_today) {
        // The from date moves only if it still lies exactly kDaysBack before the old day; a start
        // picked by hand is kept while the end moves on.
        if (RecordPeriod::FromWireText(m_fromButton->text()) == m_today.addDays(-kDaysBack))
            m_fromButton->setText(RecordPeriod::WireText(now.addDays(-kDaysBack)));
        m_toButton->setText(RecordPeriod::WireText(now));
        moved = true;
    }
    // Stored after the comparisons, which need the old day, and also when nothing moved, so that
    // the same change is not handled again at the next check.
    m_today = now;
    m_calendar->drawMonth(m_calendar->date());
    return moved;
}

void CBaseHistoryView::onDayCheck()
{
    // The rows shown are the old range's: the new range's are asked for at once.
    if (followToday())
        slotQuer();
}

void CBaseHistoryView::onMenuAboutToShow()
{
    // Done before the button text is read, so the calendar opens on the moved date rather than
    // yesterday's.
    if (followToday())
        slotQuer();
    const QPushButton* button = m_fromButton->isDown() ? m_fromButton : m_toButton;
    m_calendar->setSelectedDate(RecordPeriod::FromWireText(button->text()));
}

bool CBaseHistoryView::eventFilter(QObject* watched, QEvent* event)
{
    // A press on "查询" while the calendar is open closes the calendar and queries at once:
    // the menu would otherwise take the press for itself.
    if (watched == m_menu && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<const QMouseEvent*>(event);
        // The button's rectangle is built in screen coordinates to match globalPos, while pos is
        // relative to the menu and tells whether the press fell outside it.
        const QRect query(m_queryButton->mapToGlobal(QPoint(0, 0)), m_queryButton->size());
        if (press->button() == Qt::LeftButton && !m_menu->rect().contains(press->pos())
            && m_queryButton->isEnabled() && query.contains(press->globalPos())) {
            // Queried here; a replayed press would query twice.
            m_menu->setAttribute(Qt::WA_NoMouseReplay);
            m_menu->hide();
            // The zero timer puts the query off until control is back in the event loop, after
            // this press has been dealt with. Returning true keeps the menu from handling the
            // press as well.
            QTimer::singleShot(0, this, &CBaseHistoryView::slotQuer);
            return true;
        }
    }
    return CBaseRecordView::eventFilter(watched, event);
}

// Ends the picking by closing the menu; both branches reach the same one, as the buttons share it.
void CBaseHistoryView::onCalendarDoubleClicked()
{
    (m_fromButton->isDown() ? m_fromButton : m_toButton)->menu()->hide();
}
