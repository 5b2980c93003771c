#pragma once

#include "CTitleWnd.h"
#include "kestwidget_export.h"

class CTitleText;

// The title bar of the history-minute window: the instrument on the left, the window
// buttons on the right.
class KESTWIDGET_EXPORT CHisMinTitleWnd : public CTitleWnd
{
    Q_OBJECT

public:
    explicit CHisMinTitleWnd(QWidget* parent = nullptr);

    void SetTitle(const QString& name, const QString& id);
    CTitleText* Text() const { return m_text; }

private:
    CTitleText* m_text;
};
