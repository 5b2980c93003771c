#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;

// The note under account figures and order details on the currency fees are computed in:
// "以上费用均按港元计算" between two lines until setCurrency names another.
class KESTWIDGET_EXPORT CBottomWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CBottomWnd(QWidget* parent = nullptr);
    ~CBottomWnd() override;

public slots:
    void setCurrency(const QString& ccy);

private:
    QLabel* m_text = nullptr;
};
