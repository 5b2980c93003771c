#pragma once

#include "kestwidget_export.h"

#include <QDate>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;

// The day the calendar takes for today; the brokerage's (Hong Kong) date unless a test sets another.
using TodayClock = std::function<QDate()>;

// A month calendar: six weeks from the Sunday on or before the first, today framed, the
// selected date current. Paging keeps the day (clamped to the month's length), a day of a
// neighbouring month selects that month, and the icon of the status line returns to today.
// Every change of the date is announced with clicked. Each drawing reads today anew, for the
// frame and the status line's "今天：".
class KESTWIDGET_EXPORT CalendarWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 7;

    explicit CalendarWidget(QWidget* parent = nullptr, TodayClock today = {});
    ~CalendarWidget() override;

    QDate date() const { return m_date; }
    QDate today() const;
    void setSelectedDate(const QDate& date);
    void drawMonth(const QDate& date);

    QStandardItemModel* dayModel() const { return m_model; }
    QTableView* dayTable() const { return m_table; }

signals:
    void clicked(QDate date);
    void doubleClicked();

public slots:
    void setNextMonth();
    void setPrevMonth();
    void selectItem(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setupForm();
    // Sets the date, draws its month and announces it.
    void change(const QDate& date);

    TodayClock m_today;
    QDate m_date;
    QPointer<QLabel> m_todayMarker;
    QStandardItemModel* m_model = nullptr;
    QWidget* m_head = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_title = nullptr;
    QTableView* m_table = nullptr;
    QWidget* m_status = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_todayLabel = nullptr;
};
