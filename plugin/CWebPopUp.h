#pragma once

#include "kestplugin_export.h"

#include "BasePopupWnd.h"

class CWebView;
class QVBoxLayout;

// A popup without buttons that shows one page. Addresses the page's scripts ask to
// open (a web page or a PDF document) go to the desktop's default handler, but only
// http and https ones: anything else is refused and logged.
class KESTPLUGIN_EXPORT CWebPopUp : public BasePopupWnd
{
    Q_OBJECT

public:
    // theme: the light theme (1) instead of the dark one.
    explicit CWebPopUp(QWidget* parent = nullptr, bool theme = true);
    ~CWebPopUp() override;

    void ChangeUrl(const QString& url);

private slots:
    void OpenOutside(const QString& url);

private:
    CWebView* m_view;
    QVBoxLayout* m_layout;
};
