#pragma once

#include "CBaseTabBar.h"
#include "kestwidget_export.h"

// The main markets of the centre quote area: 自选, 精选, 美股, 港股, 沪深港通, 恒指合约, with
// the main tab ids 0 to 5 as button ids.
class KESTWIDGET_EXPORT CMainMarketTab : public CBaseTabBar
{
    Q_OBJECT
public:
    explicit CMainMarketTab(QWidget* parent = nullptr);

    // Makes `id` the current tab and checks its button, without SwitchTab.
    void Select(int id);
    int CurrentId() const { return m_currentId; }
};
