#pragma once

#include "BasePopupWnd.h"
#include "CUpdateWindow.h"

// The updater's only top-level window: the popup frame without buttons around the
// update window. Closing it ends the program; the update window then waits for the run.
class CUpdateDialog : public BasePopupWnd
{
    Q_OBJECT
public:
    explicit CUpdateDialog(const std::optional<UpdateHandOver::Target>& target, QWidget* parent = nullptr,
                           CUpdateWindow::StartMode mode = CUpdateWindow::StartMode::Run);

    CUpdateWindow* updateWindow() const { return m_window; }

public Q_SLOTS:
    void CloseParent() override;
    // Escape goes the same way as the close button.
    void reject() override;

private:
    CUpdateWindow* m_window;
};
