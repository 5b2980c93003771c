#pragma once

#include "kestwidget_export.h"

#include <QMetaType>
#include <QObject>

#include <map>

// Areas whose visibility is asked for by one part of the GUI and carried out by another.
enum EWidgetType : int {
    EWidgetType_HandicapRight = 0, // the main window's right-hand handicap area
    EWidgetType_StockNaviLeft = 1, // the stock page's left side bar
    EWidgetType_NewsBoard = 2,     // the stock page's news board
};

enum EVisibleState : int {
    EVisibleState_Hide = 0,
    EVisibleState_Show = 1,
};

Q_DECLARE_METATYPE(EWidgetType)
Q_DECLARE_METATYPE(EVisibleState)

// Carries requests to show or hide an area from whoever decides (the title window's
// search, the main window's page changes, the stock page's tool bar) to whoever owns the
// area, and lets tool bars mirror the state. GUI thread only.
class KESTWIDGET_EXPORT CLayoutDispatchCenter : public QObject
{
    Q_OBJECT

public:
    // Created on the first call, on the application's thread; never destroyed.
    static CLayoutDispatchCenter* GetInstance();

    // Records the state and emits Signal_Widget_State_Change, every time, also when the
    // area already was in that state: the receivers decide what a repeat means.
    void SetWidgetState(EWidgetType type, EVisibleState visible);

signals:
    void Signal_Widget_State_Change(EWidgetType type, EVisibleState visible);

private:
    CLayoutDispatchCenter();
    ~CLayoutDispatchCenter() override;

    std::map<int, int> m_states; // last state asked for, per area
};
