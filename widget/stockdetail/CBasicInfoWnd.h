#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

class CDynaShowInfo;
class CFinancingInfoWnd;
class CInstrumentStatusShowInfo;
class COptionalHandler;
class CRequestObj;
class CStaticShowInfo;
class CStockShowInfo;
class QHBoxLayout;
class QLabel;
class QPushButton;
struct VornQtQuoteDataCenterCommonInfo;

// The header at the top of the handicap panel: the shown instrument's name and id, last
// price, change, market status and quote time, the US pre/post-market line, a reference
// price in renminbi, and the alert, watch-list and trade buttons; the financing strip sits
// under it. It listens to the quote library's shared handicap object (or the object a test
// hands in) and to the signal hub; it subscribes nothing itself.
class KESTWIDGET_EXPORT CBasicInfoWnd : public QWidget
{
    Q_OBJECT

public:
    // source: the handicap request object to follow; null takes the quote library's shared one.
    explicit CBasicInfoWnd(QWidget* parent = nullptr, CRequestObj* source = nullptr);
    ~CBasicInfoWnd() override;

    // Called on every change of the shown instrument's type: captions, the tradability
    // query, and the pre/post-market line starts empty.
    void SetInstrumentType(int type);
    // Asks the ST back end whether the account may trade the shown instrument; only for an
    // ST account with a trade token.
    void QueryTradable();

    CFinancingInfoWnd* FinancingWnd() const { return m_financing; }
    COptionalHandler* OptionalHandler() const { return m_optional; }
    // The arrow's object name follows the colour mode, so it is reached here.
    QPushButton* ArrowButton() const { return m_arrow; }

    // The zone the header's times are written in: New York for US instruments (and US
    // sectors), UTC+8 for every other.
    static bool UsesUsTime(int type, const QString& exchange);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void SltBaseinfoStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltBaseinfoDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltQuoteStatus(CInstrumentStatusShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltPreDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltPostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltWarningFeedback(double code, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ExtendedRecord
    {
        QString price = QStringLiteral("0");
        QString change = QStringLiteral("0");
        QString percent = QStringLiteral("0");
        int64_t time = 0;
        int trend = 0;
    };

    void BuildForm();
    void ConnectSignals(CRequestObj* source);
    void RefreshName();
    void RefreshPrice();
    void RefreshPriceColor();
    void FitPrice();
    void RefreshReferencePrice();
    void RefreshCurrency();
    void RefreshOptional();
    void RefreshWarning();
    void RefreshExtended();
    void OpenWarningDialog();
    void FastTrade();
    void OnTradable(const instrument_key& asked, int code);
    void ShowToast(bool success, const QString& text, int seconds);
    QPoint ToastPos() const;
    QString TimeText(int64_t seconds, const QString& format) const;
    static void ExtendedFrom(const CDynaShowInfo& info, ExtendedRecord& record);
    static bool HasPrice(const QString& price);
    static instrument_key WarningKey();

    QLabel* m_id = nullptr;
    QLabel* m_name = nullptr;
    QPushButton* m_warning = nullptr;
    QPushButton* m_optionalBtn = nullptr;
    QLabel* m_price = nullptr;
    QHBoxLayout* m_priceRow = nullptr;
    // The style's size of the price, and the smaller one it is written in where the row has
    // no room for every digit (0: the style's own).
    int m_priceStylePx = 0;
    int m_pricePx = 0;
    QPushButton* m_arrow = nullptr;
    QPushButton* m_currency = nullptr;
    QLabel* m_increase = nullptr;
    QLabel* m_percentage = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_allTime = nullptr;
    QLabel* m_timeName = nullptr;
    QPushButton* m_fastTrade = nullptr;
    QLabel* m_preMkt = nullptr;
    QLabel* m_preMktPrice = nullptr;
    QLabel* m_preMktIncrease = nullptr;
    QLabel* m_preMktPercentage = nullptr;
    QLabel* m_preMktTime = nullptr;
    QLabel* m_preMktTimeArea = nullptr;

    int m_type = 1;
    QString m_nameText;
    QString m_displayId;
    bool m_hasWarning = false;
    bool m_inOptional = false;
    QString m_lastPrice;
    int m_trend = 0;
    QString m_currencyText;
    int m_moneyType = 1;
    QString m_referencePrice;
    double m_usdRate = 1.0;
    double m_hkdRate = 1.0;
    QString m_change;
    QString m_changePercent;
    QString m_statusText;
    int64_t m_time = 0;
    int m_phase = 2;
    QString m_phaseTag;
    ExtendedRecord m_pre;
    ExtendedRecord m_post;

    CFinancingInfoWnd* m_financing = nullptr;
    COptionalHandler* m_optional = nullptr;
    QList<QWidget*> m_regularSet;
    QList<QWidget*> m_extendedSet;
    // Tradability requests on their way, with the instrument each asked about.
    QHash<const QObject*, instrument_key> m_tradableAsked;
};
