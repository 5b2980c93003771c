#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QStackedWidget;

// A popup whose middle area is a stack of pages, the base of the step-by-step wizards
// (setting up and resetting the trade password). Pages are plain widgets made on demand;
// the sure button is the one button of the row. Tool window, deleted when closed.
class KESTWIDGET_EXPORT StepMessageBase : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit StepMessageBase(QWidget* parent = nullptr);

    // The page at the index. The index just past the last page makes, appends and returns
    // a new page; other indices are logged ("Invalid page index ...") and give none.
    QWidget* GetPage(int index);
    // Shows the page at the index and enables or disables the sure button.
    void SetCurrentPage(int index, bool sureEnabled);
    // The sure button's text.
    void SetBtnText(const QString& text);
    void SetTitle(const QString& text);
    // Enables or disables the widget and renames it, matching its style-sheet rules anew;
    // nothing at all when the widget already is in that state.
    void SetWidgetEnabled(bool enabled, QWidget* widget, const QString& objectName);

    // Builds the page of the wizard's current step and shows it; wizards override it and
    // call it from their constructor.
    virtual void InitPage() {}

protected:
    QStackedWidget* m_pStackedWidget;
};
