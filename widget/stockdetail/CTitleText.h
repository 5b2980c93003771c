#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;

// The left part of a small window's title bar: an icon, the window's name and an id.
class KESTWIDGET_EXPORT CTitleText : public QWidget
{
    Q_OBJECT

public:
    explicit CTitleText(QWidget* parent = nullptr);

    QLabel* Icon() const { return m_icon; }
    QLabel* Name() const { return m_name; }
    QLabel* Id() const { return m_id; }

private:
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_id;
};
