#pragma once

#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QObject>
#include <QString>

// The selection state the quote center and the GUI share: which instrument is shown,
// which one is traded, the US trading phase, and the signals that tell views about
// changes. Lives on the GUI thread; its setters are called there.
//
// Receivers connect by signature text ("2Singnal_ChangeInstrument(instrument_key)"), so
// the signals keep their spellings and unqualified argument types.
class KESTQUOTECENTER_EXPORT CGlobalVar : public QObject
{
    Q_OBJECT
public:
    static CGlobalVar* GetInstance();

    // The shown instrument. Every call emits Signal_ChangeMarketEnum with the key's kind,
    // then Singnal_ChangeInstrument with the key, also when nothing changed.
    void SetInstrument(const instrument_key& key);
    const instrument_key& GetInstrument() const;

    // The traded instrument: emits Signal_ChangeTradeMarketEnum, then
    // Signal_Change_Trade_Instrument, then, when withCfd is set, Singal_PositionCfd(isCfd).
    void SetCurTradeInstrument(const instrument_key& key, bool withCfd = false, bool isCfd = false);
    const instrument_key& GetCurTradeInstrument() const;

    // Passes a position row's order wish on as Signal_PositionAction.
    void SetPositionAction(float contractUnit, QString futureType, QString name, int quantity, double price,
                           bool isCfd, bool isLong);
    void sendShowService();

    // The id shown for an instrument: code, ".", the suffix of its market group, with Hong
    // Kong codes written with five digits ("00700.HK"); sectors and exchanges without a
    // market group show the code alone.
    QString GetInstrumentId(const QString& exchange, const QString& code) const;

    // The current US trading phase; the setter emits Signal_ChangeDish_State on a change.
    EBidding getFieldDishState() const;
    void setFieldDishState(EBidding state);

signals:
    void changeColorMode();
    void Signal_Refresh_Quote();
    void Singnal_ChangeInstrument(instrument_key key);
    void Signal_Change_Trade_Instrument(instrument_key key);
    void Signal_ChangeIndex(EStatusIndexType type);
    void Signal_ChangeMarketEnum(EInstrumentType type);
    void Signal_ChangeTradeMarketEnum(EInstrumentType type);
    void Singal_PositionCfd(bool isCfd);
    void Signal_PositionAction(float contractUnit, QString futureType, QString name, int quantity, double price,
                               bool isCfd, bool isLong);
    void Signal_PositionAmount(double amount, double loanAmount, double marginAmount, double profit);
    void Signal_SxaoPositionAmount(double stockAmount, double longAmount, double shortAmount, double stockProfit,
                                   double derivativeProfit);
    void Signal_Show_Service();
    void Signal_ChangeDish_State();

private:
    CGlobalVar();
    ~CGlobalVar() override;

    static EInstrumentType InstrumentTypeOf(const instrument_key& key);

    instrument_key m_instrument;
    instrument_key m_tradeInstrument;
    EBidding m_dishState = BIDDING_NONE;
};
