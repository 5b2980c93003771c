#pragma once

#include "kestwidget_export.h"

#include <QObject>
#include <QPointer>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The notice strip of basic-quote (level-one) users above the Hong Kong lists. Its owner
// places Bar() in a layout and decides when it may show; once the user closed it, it
// stays hidden until the program ends.
class KESTWIDGET_EXPORT CLevelNotice : public QObject
{
    Q_OBJECT
public:
    explicit CLevelNotice(QObject* parent = nullptr);
    ~CLevelNotice() override;

    // Shows the bar unless the user closed it.
    void ShowIfAllowed();
    void Hide();

    QWidget* Bar() const { return m_bar; }
    bool IsAllowed() const { return m_allowed; }

private:
    // The bar belongs to the widget it is placed in; until then, to the notice.
    QPointer<QWidget> m_bar;
    QHBoxLayout* m_layout;
    QPushButton* m_close;
    QLabel* m_text;
    bool m_allowed = true;
};
