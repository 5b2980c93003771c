#pragma once

#include "kestwidget_export.h"

#include <QRect>
#include <QWidget>

class MaketBarGroupButton;
class QVBoxLayout;

// A collapsible watch-list group of the side bar: the header above the group's rows. The
// header opens and closes the group; while closed, rows, clock and status are hidden.
class KESTWIDGET_EXPORT MarketBarItemGroup : public QWidget
{
    Q_OBJECT

public:
    explicit MarketBarItemGroup(QWidget* parent = nullptr);

    void setName(const QString& name);
    void setIcon(const QString& market);
    void setInfo(const QString& status);
    void setTime(const QString& time);

    QVBoxLayout* itemLayout() const { return m_itemLayout; }
    bool isExpanded() const;
    // The rows' rectangle in the group's parent's coordinates.
    QRect contentRect() const;
    MaketBarGroupButton* header() const { return m_header; }

signals:
    void sig_showItem(bool shown);

private:
    MaketBarGroupButton* m_header = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_itemLayout = nullptr;
};
