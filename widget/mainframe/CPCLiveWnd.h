#pragma once

#include "CBaseLayout.h"
#include "CWebPageWnd.h"
#include "kestwidget_export.h"

#include <QPointer>

#include "CWebPopUp.h"

// "Kest视角", the live-broadcast page. Web pages the page asks to open go into a popup
// of the window's own; other addresses (file:, custom schemes) are refused.
class KESTWIDGET_EXPORT CPCLiveWnd : public CWebPageWnd, public CBaseLayout<EPCLiveLayout, 2>
{
    Q_OBJECT

public:
    explicit CPCLiveWnd(QWidget* parent = nullptr);
    ~CPCLiveWnd() override;

    CWebPopUp* Popup() const { return m_popup; }

public slots:
    // The page address "pc_live" with the current token.
    void Show() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void reLayout() override;
    void SltUrlChange(const QString& url);

    QPointer<CWebPopUp> m_popup;
};
