/*
 * Keeps a map from id to QPointer, so a destroyed window leaves its id behind: Contains still
 * returns true, while GetWnd gives null and ShowWnd returns false.
 */
#include "CPopupWndCenter.h"

CPopupWndCenter* CPopupWndCenter::GetInstance()
{
    static CPopupWndCenter* const instance = new CPopupWndCenter;
    return instance;
}

void CPopupWndCenter::Register(int id, QWidget* window)
{
    m_windows[id] = window;
}

bool CPopupWndCenter::Contains(int id) const
{
    return m_windows.find(id) != m_windows.end();
}

QWidget* CPopupWndCenter::GetWnd(int id) const
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.data();
}

bool CPopupWndCenter::ShowWnd(int id)
{
    QWidget* window = GetWnd(id);
    if (!window)
        return false;
    window->showNormal();
    window->activateWindow();
    return true;
}
