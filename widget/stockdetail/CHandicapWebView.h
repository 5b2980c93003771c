#pragma once

#include "CWebView.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QString>
#include <QUrl>


// The analysis, finance and profile pages of the shown instrument in the handicap panel.
// A change of the colour mode reloads the analysis page, which draws rises in the
// mode's colour.
class KESTWIDGET_EXPORT CHandicapWebView : public CWebView
{
    Q_OBJECT

public:
    CHandicapWebView();

    // The address of page 0 (分析), 1 (财务) or 2 (简况) of the instrument under the colour
    // mode ("red_up" or another); empty for other pages and where the configuration names
    // no address.
    static QUrl PageUrl(int page, const instrument_key& key, const QString& colorMode);

public slots:
    // Loads the page of the shown instrument. A page without an address or on a host
    // the configuration does not name shows nothing.
    void LoadPage(int page);
};
