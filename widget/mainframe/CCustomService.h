#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <QString>

class CWebView;
class QVBoxLayout;

// The customer-service window: a popup holding the service desk's web page, opened with
// the current login token. The page's own title replaces "客服" unless it is a file name.
class KESTWIDGET_EXPORT CCustomService : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CCustomService(QWidget* parent = nullptr);
    ~CCustomService() override;

    // Loads the page anew with the token current now, then shows the window. The token
    // travels only over a private link (https, or http to this machine); another address
    // is not loaded, and the page area says why.
    void ShowService();

public slots:
    void slotTitleChange(QString title);

private:
    CWebView* m_webView;
    QVBoxLayout* m_layout;
};
