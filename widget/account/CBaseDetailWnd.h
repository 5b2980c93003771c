#pragma once

#include "CUIInterface.h"
#include "kestwidget_export.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QBoxLayout;
class QLabel;

// Base of the account detail panels: one caption/value label pair per account field the
// current account kind shows (DetailFieldsByBroker), registered with CAccountObserverCenter
// for that kind while it lives. The kind is read once, when built. Subclasses place the
// rows and write the values in UpdateUI.
class KESTWIDGET_EXPORT CBaseDetailWnd : public QWidget, public CUIInterface
{
    Q_OBJECT

public:
    explicit CBaseDetailWnd(QWidget* parent = nullptr);
    ~CBaseDetailWnd() override;

    int Kind() const { return m_kind; }

    // Lays the rows out three pairs to a grid row under a horizontal line, into the layout,
    // which becomes the panel's layout. A null layout does nothing.
    virtual void InitDetailLayout(QBoxLayout* layout);

signals:
    void SigBaseCcy(const QString& currency);

protected:
    struct Row
    {
        QLabel* name = nullptr;  // object name "name", the field's caption
        QLabel* value = nullptr; // object name "value", empty until the first refresh
    };

    // The rows by field id; the labels are children of the panel.
    const std::map<int, std::shared_ptr<Row>>& Rows() const { return m_rows; }
    std::shared_ptr<Row> RowOf(int field) const;

    // Puts the rows, in the kind's display order, into two columns: each caption into
    // `names`, each value into `values` unless `placeValue` placed the row's value (or what
    // stands in for it) itself and said so. Stops at the first field without a row.
    using ValuePlacer = std::function<bool(int field, const Row& row)>;
    void PlaceRows(QBoxLayout* names, QBoxLayout* values, const ValuePlacer& placeValue = {});
    // InitDetailLayout over the given fields only, in their order; the rows of the kind's
    // other fields are hidden.
    void LayDetailRows(QBoxLayout* layout, const QList<int>& fields);

private:
    const int m_kind;
    std::map<int, std::shared_ptr<Row>> m_rows;
};
