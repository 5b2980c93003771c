#pragma once

#include "CBaseRecordView.h"
#include "CalendarWidget.h"

#include <QDate>

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

// What the history orders and history deals pages share: a title bar with the from and to
// dates (each button opens the month calendar in a drop-down menu) and the query button
// over the record table. Showing the page or pressing the query button asks the account's
// back end for the records between the two dates as the buttons show them (ASCII digits,
// today being the market's day); a start after the end is refused with a message. A press
// on the query button while the calendar is open queries too.
//
// Today follows the clock while the page lives: when the day has turned, a to-date that was
// today becomes the new today (the from-date too while it was the default week's start), and
// the calendar frames the new day. Dates the user picked stay. The page looks when it is
// shown, queried or its calendar opened, and once a minute while it is visible; a range it
// moves is queried again, so that no rows stand under dates they are not of.
class KESTWIDGET_EXPORT CBaseHistoryView : public CBaseRecordView
{
    Q_OBJECT

public:
    static constexpr int kDaysBack = 7;

    ~CBaseHistoryView() override;

    QPushButton* FromButton() const { return m_fromButton; }
    QPushButton* ToButton() const { return m_toButton; }
    QPushButton* QueryButton() const { return m_queryButton; }
    CalendarWidget* Calendar() const { return m_calendar; }
    QMenu* DateMenu() const { return m_menu; }

public slots:
    void slotQuer();
    // Into the button whose menu is open, else into the to-date button.
    void sloyUpdateButtonDate(QDate date);
    void slotGetDatas(QVector<QStringList> rows);

protected:
    // headers without the ST asset-type column, which is added for that account.
    CBaseHistoryView(const QString& title, const QString& emptyText, const QStringList& headers,
                     TodayClock today, QWidget* parent);

    // The history call of the request sender.
    virtual void Ask(const QString& fromDate, const QString& toDate) = 0;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onMenuAboutToShow();
    void onCalendarDoubleClicked();
    // Moves a range that ended on the day now past to end on today's; true when it moved.
    bool followToday();
    // The minute check: a range that moved is queried again.
    void onDayCheck();

    QWidget* m_titleWidget;
    QWidget* m_topWidget;
    QPushButton* m_fromButton;
    QPushButton* m_toButton;
    QLabel* m_symbolLabel;
    QLabel* m_titleLabel;
    QPushButton* m_queryButton;
    QHBoxLayout* m_titleLayout;
    QVBoxLayout* m_topLayout;
    CalendarWidget* m_calendar;
    QMenu* m_menu;
    // The day the buttons' default range was last set for.
    QDate m_today;
    QTimer* m_dayTimer;
};
