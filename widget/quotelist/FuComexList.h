#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class COwerTableView;
class FrozenHeaderView;
class FUComexListModel;
class QModelIndex;

// The related contracts of the shown futures instrument or index, with their live quotes.
// No column sorts; a double click opens the row's instrument. Its rows hold live quotes
// while it is shown.
class KESTWIDGET_EXPORT FuComexList : public QWidget
{
    Q_OBJECT
public:
    explicit FuComexList(QWidget* parent = nullptr);
    ~FuComexList() override;

    COwerTableView* Table() const { return m_table; }
    FUComexListModel* Model() const { return m_model; }

public Q_SLOTS:
    void OnDoubleClicked(const QModelIndex& index);

protected:
    // The contracts hold live quotes only while the list is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    COwerTableView* m_table = nullptr;
    FrozenHeaderView* m_header = nullptr;
    FUComexListModel* m_model = nullptr;
};
