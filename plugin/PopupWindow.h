#pragma once

#include "kestplugin_export.h"

#include "CWindowDrag.h"

#include <QDialog>

class PopupTitleWnd;
class QPushButton;

// A frameless dialog with a title, a middle area and one centred sure button
// ("surebtn" in the "statuswidget" strip). Dragged by its title.
class KESTPLUGIN_EXPORT PopupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PopupWindow(QWidget* parent = nullptr);

    // Title text, window title and the program's icon.
    void SetTitleWnd(const QString& text);
    QWidget* getMidWidget() const;
    // Records the widget as the middle widget without placing it; the caller lays it out.
    void AddMidClientWidget(QWidget* widget);
    void HideSureBtn();
    // Shows or hides the strip that holds the sure button.
    void SetShowStatus(bool show);
    void SetWhiteTheme();

public Q_SLOTS:
    virtual void SltSureBtnClicked();
    virtual void CloseParent();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_midWidget;
    QWidget* m_statusWidget;
    QPushButton* m_sureBtn;
    PopupTitleWnd* m_titleWnd;
    CWindowDrag m_drag;
};
