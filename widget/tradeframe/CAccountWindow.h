#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class CAccountBaseWnd;
class CBaseAccountObserver;
class CBaseDetailWnd;
class CScrollArea;
class QHBoxLayout;
class QPushButton;
class TradeFinancing;

// The trade page's account column: a scrolling stack of the title row with its help
// button, the account summary strip, the safety-grade panel and the detail panel of the
// current account kind (both from the account registry; an area stays empty where the
// registry has none), and the financing prompt, which follows the detail panel of the
// standard and global accounts. The panels fetch their own figures through the account
// observer of the kind, which this window makes (and asks once) only when there is none
// yet; it lays the panels out and keeps the scroll content as tall as they are and at
// least as wide as their widest row, whose width it tells the page. The account kind is
// read once, when built.
class KESTWIDGET_EXPORT CAccountWindow : public QWidget, public CBaseLayout<EAccountLayout, 5>
{
    Q_OBJECT

public:
    explicit CAccountWindow(QWidget* parent = nullptr);
    ~CAccountWindow() override;

    int AccountKind() const { return m_kind; }
    QWidget* SafeGradeWnd() const { return m_safeGrade; }
    CBaseDetailWnd* DetailWnd() const { return m_detail; }
    TradeFinancing* Financing() const { return m_financing; }
    QPushButton* HelpButton() const { return m_helpButton; }
    CScrollArea* ScrollArea() const { return m_scrollArea; }

    // Sizes the scroll content to the window's width and the visible panels' heights, and
    // says when the width the widest row needs changes.
    void AdjustContentSize();
    // The width the column needs to show every row whole, scroll bar included.
    int NeededWidth() const { return m_neededWidth; }
    // The height that shows every panel without scrolling.
    int NeededHeight() const { return m_neededHeight; }

signals:
    void SigNeededWidth(int width);
    void SigNeededHeight(int height);

public slots:
    // Shows or hides the financing prompt, then resizes the content.
    void SltShowFinancing(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reLayout() override;
    void initTitle();
    void openAssetExplain();

    QHBoxLayout* m_mainLayout;
    CScrollArea* m_scrollArea;
    QWidget* m_title;
    QPushButton* m_helpButton = nullptr;
    CAccountBaseWnd* m_baseWnd;
    QWidget* m_safeGrade = nullptr;
    CBaseDetailWnd* m_detail = nullptr;
    // Made here only while the kind had no observer; owned.
    CBaseAccountObserver* m_observer = nullptr;
    TradeFinancing* m_financing;
    const int m_kind;
    int m_neededHeight = 0;
    int m_neededWidth = 0;
};
