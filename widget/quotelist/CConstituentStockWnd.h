#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class CHandicapBoardList;
class QLabel;

// The handicap panel's content for a sector: the title "相关成分股" over the list of the
// sector's constituent stocks.
class KESTWIDGET_EXPORT CConstituentStockWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CConstituentStockWnd(QWidget* parent = nullptr);
    ~CConstituentStockWnd() override;

    CHandicapBoardList* List() const { return m_list; }

private:
    QLabel* m_title = nullptr;
    CHandicapBoardList* m_list = nullptr;
};
