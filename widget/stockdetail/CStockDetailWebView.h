#pragma once

#include "CWebView.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class CWebConnct;
class CWebPopUp;

// The news and notice pages of the shown instrument under the stock page's chart. Links
// the page hands to the bridge open in a popup of their own, PDFs in the system browser;
// both only from hosts the configuration names.
class KESTWIDGET_EXPORT CStockDetailWebView : public CWebView
{
    Q_OBJECT

public:
    static constexpr int kPopupWidth = 900;
    static constexpr int kPopupHeight = 580;

    CStockDetailWebView();
    ~CStockDetailWebView() override;

    // The address of page 0 (news) or 1 (notices) of the instrument; empty for other
    // pages and where the configuration names no address.
    static QUrl PageUrl(int page, const instrument_key& key);

    int CurrentPage() const { return m_page; }
    CWebPopUp* LinkPopup() const;
    CWebConnct* Bridge() const { return m_bridge; }

public slots:
    // Loads the page of the shown instrument. A page without an address or on a host
    // the configuration does not name shows nothing.
    void LoadPage(int page);
    void OpenLink(const QString& url);

private slots:
    void OpenPdf(const QString& url);

private:
    QPointer<CWebPopUp> m_popup;
    CWebConnct* m_bridge;
    int m_page = 0;
};
