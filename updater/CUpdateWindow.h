#pragma once

#include "UpdateHandOver.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <optional>

class CSystemBrowser;
class QThread;
namespace Ui {
class UpdateWindow;
}

// The updater's window: runs the update manager on a worker thread and shows its
// reports. The bar only rises; the success state needs the manager's own verdict, so
// a cancelled run (reported as 100) is not taken for an installed update.
class CUpdateWindow : public QWidget
{
    Q_OBJECT
public:
    enum class StartMode
    {
        Run,      // start the update at once
        Prepared, // build the window only (tests feed the reports)
    };

    // `target` comes from the checked command line; without one the window shows the
    // failure state and nothing is started or changed.
    explicit CUpdateWindow(const std::optional<UpdateHandOver::Target>& target, QWidget* parent = nullptr,
                           StartMode mode = StartMode::Run);
    // Raises the stop flag and waits until the run has ended, so the installation is left
    // either old or new. The run looks at the flag at least every 100 ms and between any
    // two files it copies or changes, so that wait is short.
    ~CUpdateWindow() override;

    Ui::UpdateWindow* form() const { return m_ui; }

signals:
    void SigStart();

public slots:
    void SltUpdateProgress(QString str, int pos);
    void OnOK();
    void OnDownload();

private:
    struct RunEnd;

    void ShowFailure();
    void ShowSuccess();

    Ui::UpdateWindow* m_ui;
    QThread* m_thread;
    CSystemBrowser* m_browser; // opens the download page and tells when nothing opens
    QElapsedTimer m_started;
    std::shared_ptr<RunEnd> m_runEnd;
    QString m_installDir; // without a trailing "/"; empty without a valid target
    int m_highest = -1;   // highest progress shown; -1 before the first report
    bool m_succeeded = false;
};
