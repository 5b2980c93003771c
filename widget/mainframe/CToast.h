#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QTimer;

// A short-lived message with an icon, shown for some seconds after an action succeeded or
// failed. Made for one message: it closes and deletes itself when its time is up, so the
// caller must not keep the pointer. The caller places it; the style sheet gives its look
// (the toast itself, its labels "icon" and "text").
class KESTWIDGET_EXPORT CToast : public QWidget
{
    Q_OBJECT

public:
    explicit CToast(QWidget* parent = nullptr);

    void SetIcon(const QString& path);
    // Plain text; the toast takes the size it needs.
    void SetText(const QString& text);
    // Brings the toast to the front and shows it; it closes after that many seconds.
    void ShowFor(int seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_pLayout;
    QLabel* m_pIcon;
    QLabel* m_pText;
    QTimer* m_pTimer;
};
