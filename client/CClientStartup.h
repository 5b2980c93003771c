#pragma once

#include "CClientOptions.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CLoginDlg;
class CMainWindow;
class CSystemBrowser;
class QtSingleApplication;
class QWidget;

// The client's start-up, in the order the GUI library needs it: paths, per-user cache
// and settings, web-page addresses, device id, quote library, style sheet, update
// check, login, main window and activation window. Run() stops early when the user
// closes the login dialog. The application object may be a plain QApplication (tests);
// the activation window is then not set.
class CClientStartup : public QObject
{
    Q_OBJECT

public:
    enum class Step {
        Paths,
        Settings,
        WebPages,
        DeviceId,
        QuoteLibrary,
        StyleSheet,
        UpdateCheck,
        Login,
        MainWindow,
        ActivationWindow,
    };
    Q_ENUM(Step)

    explicit CClientStartup(const CClientOptions& options, QObject* parent = nullptr);
    ~CClientStartup() override;

    // Runs every step; false when start-up ended before the main window (login closed,
    // or the update check took over the program).
    bool Run();

    // The main window once made (owned here, lives until the process ends).
    CMainWindow* mainWindow() const;

Q_SIGNALS:
    // Before each step.
    void StepStarted(CClientStartup::Step step);
    // The login dialog is about to run modally; it is shown once the event loop runs.
    void LoginDialogCreated(CLoginDlg* dialog);
    // The main window is shown.
    void MainWindowShown(CMainWindow* window);

private:
    void InitPaths();
    void InitSettings();
    void InitWebPages();
    void InitDeviceId();
    void InitQuoteLibrary();
    void ApplyStyleSheet();
    bool CheckForUpdate();
    bool Login();
    void ShowMainWindow();
    void SetActivationWindow();

    CClientOptions m_options;
    // Pages handed to the system browser are watched until it has them.
    std::unique_ptr<CSystemBrowser> m_browser;
    std::unique_ptr<CMainWindow> m_mainWindow;
};
