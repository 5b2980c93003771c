#pragma once

#include "kestwidget_export.h"

#include <QString>

class CUpdateManager;

// Acts on the update information the update manager read: at start-up and from the
// settings menu's "软件更新" it offers a newer version, hands over to the updater at
// once (forced update), or says that there is nothing new.
//
// Handing over copies the updater into the per-user update folder and starts it there
// with the installation folder and this process's id; the client then ends. When the
// copy or the start fails the user is told and the client keeps running, so that a
// forced update that cannot run never locks the user out.
class KESTWIDGET_EXPORT CPreUpdateMgr
{
public:
    // Takes the process's update manager and has it check for updates (blocks until the
    // answer or the time-out).
    CPreUpdateMgr();
    // Uses a manager that has already checked.
    explicit CPreUpdateMgr(CUpdateManager* manager);
    CPreUpdateMgr(const CPreUpdateMgr& other) = default;
    CPreUpdateMgr& operator=(const CPreUpdateMgr& other) = default;
    virtual ~CPreUpdateMgr();

    // The start-up decision: mode 1 runs the prompt, mode 2 hands over. False when the
    // updater took over and the host must end before its login (the event loop does not
    // run yet, so nothing here can quit it); true to go on.
    bool PreUpdateBoot();
    // The on-demand decision: "没有发现新版本！" when the newest version is blank or the
    // installed one, otherwise as at start-up (mode 0 shows nothing); after a hand-over
    // the client quits.
    void PreUpdate();
    // Hands over to the updater; true when it runs. The caller ends the client.
    bool StartUpdate();

    CUpdateManager* UpdateManager() const { return m_updateManager; }

protected:
    // Ends the client after a hand-over from the menu.
    virtual void QuitClient();
    // Tells the user that the update could not be started.
    virtual void ReportFailure(const QString& text);

private:
    CUpdateManager* m_updateManager;
};
