#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QPushButton;

// One item of the financing strip: a title and a description side by side, and a help
// button that explains contracts for difference on the web page configured for them.
// Created hidden; the strip decides what shows.
class KESTWIDGET_EXPORT CFinanceItem : public QWidget
{
    Q_OBJECT

public:
    explicit CFinanceItem(QWidget* parent = nullptr);

    QPushButton* TitleButton() const { return m_title; }
    QPushButton* DescButton() const { return m_desc; }
    QPushButton* HelpButton() const { return m_help; }

private slots:
    void SltHelp();

private:
    QPushButton* m_title;
    QPushButton* m_desc;
    QPushButton* m_help;
};
