#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QHBoxLayout;

// One page of the centre quote area: its quote lists side by side.
class KESTWIDGET_EXPORT CMarketWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMarketWidget(QWidget* parent = nullptr);

    QHBoxLayout* Layout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout;
};
