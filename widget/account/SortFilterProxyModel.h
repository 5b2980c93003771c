#pragma once

#include "kestwidget_export.h"

#include <QMap>
#include <QSortFilterProxyModel>
#include <QString>

// A proxy with exact filters on several columns at once: a row shows when the display
// text of each filtered column equals that column's text.
class KESTWIDGET_EXPORT SortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortFilterProxyModel(QObject* parent = nullptr);

    // A column of the source with a text filters it, with an empty text stops filtering
    // it; any other column (-1) drops every filter. The caller re-filters (invalidate).
    void setColumnFilter(int column, const QString& text);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    QMap<int, QString> m_Filters;
};
