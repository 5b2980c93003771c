#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QHBoxLayout;
class QLabel;

// How the opening of the Stock Connect business goes on, shown after the customer agreed
// to open it. The picture comes from the style sheet, whose rules tell the global
// account's explanation (BusinessGlobalWnd) from the others' (BusinessHkWnd).
class KESTWIDGET_EXPORT BusinessInfoWnd : public BasePopupWnd
{
    Q_OBJECT

protected:
    explicit BusinessInfoWnd(QWidget* parent);

private:
    QLabel* m_middContent;
    QHBoxLayout* m_layout;
};

class KESTWIDGET_EXPORT BusinessGlobalWnd : public BusinessInfoWnd
{
    Q_OBJECT

public:
    explicit BusinessGlobalWnd(QWidget* parent = nullptr);
};

class KESTWIDGET_EXPORT BusinessHkWnd : public BusinessInfoWnd
{
    Q_OBJECT

public:
    explicit BusinessHkWnd(QWidget* parent = nullptr);
};
