#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class CBaseTextEdit;
class CPreUpdateMgr;
class QLabel;
class QPushButton;

// The content of the update prompt: the new version with its description, the installed
// version, and the buttons "立即更新" and "以后再说".
class KESTWIDGET_EXPORT CPreUpdateWnd : public QWidget
{
    Q_OBJECT

public:
    // manager: whose hand-over "立即更新" runs; none for one over the process's manager.
    explicit CPreUpdateWnd(QWidget* parent = nullptr, CPreUpdateMgr* manager = nullptr);
    ~CPreUpdateWnd() override;

    // Whether "立即更新" handed over to the updater.
    bool HandedOver() const { return m_handedOver; }

signals:
    void SigClose();

private:
    void SltUpdate();

    CPreUpdateMgr* m_manager;
    bool m_handedOver = false;
    QLabel* m_versionLbe;
    CBaseTextEdit* m_descText;
    QLabel* m_logoLbe;
    QLabel* m_tipLbe;
    QPushButton* m_updateBtn;
    QPushButton* m_cancelBtn;
};
