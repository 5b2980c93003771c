#pragma once

#include "CBaseLayout.h"
#include "kestwidget_export.h"

#include <QWidget>

class CBaseAccountObserver;
class CBaseDetailWnd;
class CBottomWnd;
class CFastAccountBaseWnd;
class CScrollArea;
class QHBoxLayout;

// The account tab of the fast-trade panel: the summary strip, the figure panel of the
// current account kind (none for IB) and the fee note, top to bottom in a scroll area at
// least 490 px wide. It owns the account observer of the kind (account registry slot 0)
// and asks it for the account data when built and on every CGlobalSignal::Signal_ReqTradeInfo.
class KESTWIDGET_EXPORT CFastAccountInfo : public QWidget, public CBaseLayout<EFastAccountLayout, 3>
{
    Q_OBJECT

public:
    // The narrowest the content gets (wider when its rows need it); a narrower panel
    // scrolls sideways.
    static constexpr int kMinContentWidth = 490;

    explicit CFastAccountInfo(QWidget* parent = nullptr);
    ~CFastAccountInfo() override;

    CBaseAccountObserver* Observer() const { return m_observer; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // New figures may need a wider content, and the area follows the panel's size later.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reLayout() override;
    void SizeContent();
    void RequestData();

    QHBoxLayout* m_mainLayout = nullptr;
    CScrollArea* m_scroll = nullptr;
    CBaseAccountObserver* m_observer = nullptr;
    CFastAccountBaseWnd* m_baseWnd = nullptr;
    CBaseDetailWnd* m_detailWnd = nullptr;
    CBottomWnd* m_bottomWnd = nullptr;
    int m_kind = -1;
};
