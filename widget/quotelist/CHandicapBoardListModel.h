#pragma once

#include "CKeyedQuoteModel.h"
#include "QuoteShowInfo.h"
#include "kestwidget_export.h"

class CHandicapBoardListDataControl;

// The constituent list's model: key, spacer, code, name, latest price, change percent,
// arrival order (hidden, to restore the order after sorting) and a stretching end column.
// It owns its data control and follows its signals.
class KESTWIDGET_EXPORT CHandicapBoardListModel : public CKeyedQuoteModel
{
    Q_OBJECT
public:
    enum Column : int {
        ColumnKey = 0,
        ColumnCode = 2,
        ColumnName = 3,
        ColumnPrice = 4,
        ColumnChangePercent = 5,
        ColumnOrder = 6,
        ColumnCount = 8
    };

    explicit CHandicapBoardListModel(QObject* parent = nullptr);
    ~CHandicapBoardListModel() override;

    CHandicapBoardListDataControl* DataControl() const { return m_control; }

public Q_SLOTS:
    void AppendRow(const instrument_key& key);
    void OnUpdatePrice(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateName(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateChangePercent(const instrument_key& key, const tagQuoteShowInfo& info);

private:
    CHandicapBoardListDataControl* m_control = nullptr;
};
