#pragma once

#include "CTitleWnd.h"
#include "kestwidget_export.h"

class QLabel;
class QPushButton;

// The trade main window's title bar: the window buttons of CTitleWnd, a refresh button
// that has the page now shown fetch its data again, and the application icon. Their
// pictures come from the style sheet.
class KESTWIDGET_EXPORT CTradeTitleWindow : public CTitleWnd
{
    Q_OBJECT

public:
    explicit CTradeTitleWindow(QWidget* parent = nullptr);

private:
    QPushButton* m_refreshBtn;
    QLabel* m_appIcon;
};
