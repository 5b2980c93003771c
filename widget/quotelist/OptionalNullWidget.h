#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QLabel;
class QPushButton;

// What an empty watch list shows: an add button, "暂无股票,点击添加" and a link to the
// analysts' selection. A click on any of the three buttons asks for the jump (JmpClick).
class KESTWIDGET_EXPORT OptionalNullWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OptionalNullWidget(QWidget* parent = nullptr);

signals:
    void JmpClick();

public slots:
    void pushbtnMsg();

private:
    void SetupUi();

    QPushButton* m_button = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_text = nullptr;
    QPushButton* m_image = nullptr;
};
