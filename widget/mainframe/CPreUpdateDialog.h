#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CPreUpdateMgr;
class CPreUpdateWnd;

// The update prompt "软件更新": a popup without a button row around CPreUpdateWnd.
class KESTWIDGET_EXPORT CPreUpdateDialog : public BasePopupWnd
{
    Q_OBJECT

public:
    // manager: whose hand-over the prompt runs; none for one over the process's manager.
    explicit CPreUpdateDialog(QWidget* parent = nullptr, CPreUpdateMgr* manager = nullptr);
    ~CPreUpdateDialog() override;

    // Whether the user's "立即更新" handed over to the updater.
    bool HandedOver() const;

private:
    CPreUpdateWnd* m_content;
};
