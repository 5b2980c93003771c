#pragma once

#include "CBaseTabBar.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QString>

// The sub-markets of one main market, with the sub-market ids as button ids. The watch
// list's bar (main tab 0) shows each list's size after its caption: 全部(12).
class KESTWIDGET_EXPORT CSubMarketTab : public CBaseTabBar
{
    Q_OBJECT
public:
    explicit CSubMarketTab(int mainMarket, QWidget* parent = nullptr);

    // The sub-market whose button is checked, or -1 when the bar has none.
    int CheckedId() const;
    const QMap<int, QString>& Captions() const { return m_captions; }

private:
    void OnOptionalSizeChange(Market::EMarketType type, int size);
    void Relabel(int id, int size);

    QMap<int, QString> m_captions; // sub-market id to caption, of this bar's tabs
};
