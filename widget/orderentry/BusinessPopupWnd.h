#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QHBoxLayout;
class QLabel;

// Asks whether to open the Stock Connect business after a buy was refused for the lack
// of it. "开通" shows how the opening goes on (the global account's broker has its own
// explanation) and sends the upgrade request; "取消" sends nothing.
class KESTWIDGET_EXPORT BusinessPopupWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit BusinessPopupWnd(QWidget* parent = nullptr);

    // Asks over the window: a modal popup of its own that deletes itself when closed. Whichever
    // panel's order was refused, one question is open at a time: a popup still open is raised.
    static void Ask(QWidget* window);

public slots:
    void SltSureBtnClicked() override;
    // Shows the explanation over this popup's window, without waiting on it, and sends the
    // upgrade request; its reply is answered after this popup has gone (CHsgtUpgrade).
    void slotShowPopu();

private:
    QLabel* m_middContent;
    QHBoxLayout* m_layout;
    QString m_brokerName; // of the current account kind, read at construction
};
