#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <QString>

class QVBoxLayout;

// "关于": the product picture, the installed version ("V" and the version text) and the
// release date, both from the version file.
class KESTWIDGET_EXPORT AboutDlg : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit AboutDlg(QWidget* parent = nullptr);
    ~AboutDlg() override;

private:
    struct Texts
    {
        QString version;
        QString date;
    };

    Texts m_texts;
    QVBoxLayout* m_layout;
};
