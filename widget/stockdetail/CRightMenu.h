#pragma once

#include "kestwidget_export.h"

#include <QMenu>

// The context menu of a chart of the stock page, built afresh for each right click: kind 0
// for the minute chart, 1 for the K-line chart. Its entries only emit; the owner acts.
class KESTWIDGET_EXPORT CRightMenu : public QMenu
{
    Q_OBJECT

public:
    enum Kind : int {
        Kind_Minute = 0,
        Kind_KLine = 1,
    };

    explicit CRightMenu(int kind, QWidget* parent = nullptr);

    void BuildItems();

    // The K-line chart's mouse mode of the latest choice in any menu: 1 area zoom, 2 shift.
    static int MouseMode();
    static void SetMouseMode(int mode);

signals:
    void SigRightOptional();
    void SigRightZoomIn();
    void SigRightMoveKLine();
    void SigSetWarning();
    void SigHistoryMin();

private:
    QAction* AddEntry(const QString& text);
    void AddModeEntry(const QString& text, int mode);

    int m_kind;
};
