#pragma once

#include "CBaseLayout.h"
#include "CBaseMainWidget.h"
#include "CHisMinWnd.h"
#include "LayoutTypes.h"
#include "QuoteCenterTypes.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QPointer>

class CHisMinTitleWnd;
class CRequestObj;
class CStaticShowInfo;
class QLabel;
class QVBoxLayout;

// A top-level window with the minute chart of one past trading day of the instrument shown
// when it was opened; it keeps that instrument whatever the stock page shows later. It
// deletes itself when closed. The chart opens one at a time (ShowDay): a later request
// takes the open window's place.
class KESTWIDGET_EXPORT CHisMinMainWnd : public CBaseMainWidget, public CBaseLayout<EHisMinLayout, 3>
{
    Q_OBJECT

public:
    explicit CHisMinMainWnd(QWidget* parent = nullptr);
    ~CHisMinMainWnd() override;

    // The window of the shown instrument's trading day `day`: the open one when it shows that
    // day already, else a new one in the open one's place (which closes) or, when none is
    // open, over `origin`. Shown and in front of `origin`, whose window keeps the keys.
    static CHisMinMainWnd* ShowDay(quint64 day, QWidget* origin);

    // The trading day's start (seconds since 1970) of the day bar the window shows.
    void SetHistoryDay(quint64 day);
    quint64 HistoryDay() const { return m_day; }
    // Shows the window centred over `origin` (the window it was opened from), within the
    // screen.
    void ShowOver(const QWidget* origin);

    const instrument_key& Instrument() const { return m_key; }
    CHisMinTitleWnd* Title() const { return m_title; }
    CHisMinWnd* Chart() const { return m_chart; }
    QLabel* Description() const { return m_desc; }
    using CBaseLayout::getWidget;

public slots:
    void SltMainWndMaximized();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void reLayout() override;
    void InitContent();
    void OnStaticQuote(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

    const instrument_key m_key;
    QVBoxLayout* m_box;
    CHisMinTitleWnd* m_title;
    // Goes at close, before the window.
    QPointer<CHisMinWnd> m_chart;
    QLabel* m_desc;
    CRequestObj* m_request = nullptr;
    quint64 m_day = 0;
};
