#pragma once

#include "kestplugin_export.h"

#include "CPopupBase.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The modal message box: a centred text over a separator line and a button row.
// Button modes: 0 a centred OK, 1 no button (the title's close button remains),
// any other value OK and cancel at the right end. Every button closes the box.
class KESTPLUGIN_EXPORT CMessageBox : public CPopupBase
{
    Q_OBJECT

public:
    // An empty title keeps the product title.
    CMessageBox(const QString& text, const QString& title, unsigned int mode, QWidget* parent = nullptr);

    // Runs the box modally; 0 once it has been closed, whichever way.
    int Show();

protected:
    void InitCentralLayout();
    void InitBtnLayout();

private:
    QVBoxLayout* m_centralLayout;
    QHBoxLayout* m_btnLayout;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;
    QWidget* m_centralWidget;
    QLabel* m_content;
    const unsigned int m_mode;
};
