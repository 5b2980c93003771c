#pragma once

#include "CKeyedQuoteModel.h"
#include "QuoteShowInfo.h"
#include "kestwidget_export.h"

class FuComexListDataControl;

// The related-futures list's model: key, spacer, serial number, futures label, code, name,
// then latest price, change, change percent, volume, open interest, open, high, low and
// previous settlement, and a stretching end column. It owns its data control and follows
// its signals, one per column.
class KESTWIDGET_EXPORT FUComexListModel : public CKeyedQuoteModel
{
    Q_OBJECT
public:
    enum Column : int {
        ColumnKey = 0,
        ColumnSerial = 2,
        ColumnLabel = 3,
        ColumnCode = 4,
        ColumnName = 5,
        ColumnPrice = 6,
        ColumnChange = 7,
        ColumnChangePercent = 8,
        ColumnVolume = 9,
        ColumnPosition = 10,
        ColumnOpen = 11,
        ColumnHigh = 12,
        ColumnLow = 13,
        ColumnPreSettlement = 14,
        ColumnCount = 16
    };

    explicit FUComexListModel(QObject* parent = nullptr);
    ~FUComexListModel() override;

    FuComexListDataControl* DataControl() const { return m_control; }

    // Writes a quote value of a field kind into the instrument's row and column: Hong Kong
    // futures volumes lose their share unit ("股") but keep "万" and "亿".
    void UpdateItem(const instrument_key& key, int kind, const tagQuoteShowInfo& info, int column);

public Q_SLOTS:
    void AppendRow(const instrument_key& key);
    void OnUpdateName(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdatePrice(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateChangeAmount(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateChangePercent(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateVol(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdatePosition(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateOpenPrice(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateHighest(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdateLowest(const instrument_key& key, const tagQuoteShowInfo& info);
    void OnUpdatePreSettlement(const instrument_key& key, const tagQuoteShowInfo& info);

private:
    FuComexListDataControl* m_control = nullptr;
};
