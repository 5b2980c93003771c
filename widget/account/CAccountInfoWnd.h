#pragma once

#include "CBaseLayout.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class CBaseAccountObserver;
class CUIInterface;
class QVBoxLayout;

// The trade window's account-information page: the account kind's risk panel above its
// figures panel, both from the account registry. The panels follow their kind's observer
// themselves, so the page has nothing to refresh; a kind without such panels leaves its
// areas empty.
//
// The kind's observer normally lives with the fast-trade account panel. Where none lives
// when the page is made, the page keeps one of its own, so that its panels fill whenever
// it is shown.
class KESTWIDGET_EXPORT CAccountInfoWnd : public QWidget, public CBaseLayout<EAccountInfoLayout, 2>
{
    Q_OBJECT

public:
    explicit CAccountInfoWnd(QWidget* parent = nullptr);
    ~CAccountInfoWnd() override;

    CUIInterface* RiskPanel() const { return m_riskPanel; }
    CUIInterface* FiguresPanel() const { return m_figuresPanel; }
    // The observer the page keeps, or null when another one lived when it was made.
    CBaseAccountObserver* OwnObserver() const { return m_observer; }

private:
    void reLayout() override;

    QVBoxLayout* m_layout = nullptr;
    CUIInterface* m_riskPanel = nullptr;
    CUIInterface* m_figuresPanel = nullptr;
    CBaseAccountObserver* m_observer = nullptr; // a child of the page
};
