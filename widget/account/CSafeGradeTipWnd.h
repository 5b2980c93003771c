#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Ui {
// The form of the risk tip: the grade's icon and name over its explanation.
class CSafeGradeTipWnd
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* verLayoutTop = nullptr;
    QHBoxLayout* horLayoutIcon = nullptr;
    QPushButton* safeBtn = nullptr;
    QLabel* textLbe = nullptr;
    QLabel* descText = nullptr;

    void setupUi(QWidget* form);
};
} // namespace Ui

// The content of the risk tip popup; CSafeGradeTipDialog fills it.
class KESTWIDGET_EXPORT CSafeGradeTipWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CSafeGradeTipWnd(QWidget* parent = nullptr);
    ~CSafeGradeTipWnd() override;

    Ui::CSafeGradeTipWnd ui;
};
