#pragma once

#include "kestplugin_export.h"

#include "BasePopupTitleWnd.h"
#include "CWindowDrag.h"

#include <QDialog>
#include <QStringList>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The frameless, always-on-top popup that the program's dialogs derive from: a
// themed title bar, a middle area and an optional row of a "sure" and a "cancel"
// button. Derived dialogs override the three virtual slots; every click and the
// title bar's close button reach the overrides.
//
// The window is laid out by the first addMidWidget or getMidWidget, and the button
// row by the first setBtnText with one or two texts.
class KESTPLUGIN_EXPORT BasePopupWnd : public QDialog
{
    Q_OBJECT

public:
    explicit BasePopupWnd(QWidget* parent = nullptr, bool hasButtons = true);
    ~BasePopupWnd() override;

    // The title bar's text and the window title.
    void setTitleWnd(const QString& text);
    // Makes the widget the middle area. Only the first middle widget is placed; a
    // later call replaces what getMidWidget returns.
    void addMidWidget(QWidget* widget);
    // The middle area, created empty if no widget was added before.
    QWidget* getMidWidget();

    // One text: a centred sure button. Two texts: sure then cancel, except for the
    // pair ("返回修改", "仍然提交"), whose go-back button stands first and carries the
    // emphasised "sureBtn" look while it still cancels. Other sizes change nothing;
    // after the first call only the texts (and names) change.
    void setBtnText(const QStringList& texts);
    void setSureBtnState(bool enabled);
    bool getSureBtnState() const;
    void setBotWndShow(bool show);

    void SetTheme(EPopupTheme theme);

public Q_SLOTS:
    virtual void SltSureBtnClicked();
    // Goes through CloseParent, so overriding that one changes the cancel path too.
    virtual void SltCancelBtnClicked();
    virtual void CloseParent();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A left press on the title bar drags the window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildWindow();
    void layoutButtonRow(bool goBackFirst, bool withCancel);

    const bool m_hasButtons;
    BasePopupTitleWnd* m_titleWnd;
    QWidget* m_midWidget = nullptr;
    QWidget* m_bottomWnd;
    QVBoxLayout* m_mainLayout;
    QHBoxLayout* m_btnLayout = nullptr; // created with the button row
    QPushButton* m_sureBtn;
    QPushButton* m_cancelBtn;
    CWindowDrag m_drag;
    bool m_windowPending = true;
    bool m_bottomWanted = true;
};
