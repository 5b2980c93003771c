#pragma once

#include "kestwidget_export.h"

#include <QPointer>
#include <QWidget>

#include <map>

// Remembers single-instance popup windows by number (2 the account-opening status
// window, 3 the account-opening web popup), so that code holding no pointer of its own
// can find one, test for it and bring it to the front. The registry does not own the
// windows; a window destroyed meanwhile is found as no window. GUI thread only.
class KESTWIDGET_EXPORT CPopupWndCenter
{
public:
    // Created once, on the first call; never destroyed.
    static CPopupWndCenter* GetInstance();

    CPopupWndCenter(const CPopupWndCenter&) = delete;
    CPopupWndCenter& operator=(const CPopupWndCenter&) = delete;

    // The window becomes the id's entry, replacing an earlier one.
    void Register(int id, QWidget* window);
    // An entry exists for the id, also when it holds no window.
    bool Contains(int id) const;
    // The id's window, or null.
    QWidget* GetWnd(int id) const;
    // Shows the id's window in its normal state (also from minimized or maximized) and
    // activates it; false, doing nothing, when the id holds no window.
    bool ShowWnd(int id);

private:
    CPopupWndCenter() = default;

    std::map<int, QPointer<QWidget>> m_windows;
};
