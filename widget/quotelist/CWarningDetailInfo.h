#pragma once

#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class CDynaShowInfo;
class CStaticShowInfo;
class CStatisticsShowInfo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The condition editor of the price-alert dialog: the price the instrument rises or falls
// to, the day's rise or fall in percent, and how often the alert fires. It edits a copy
// of the instrument's cached alert, checks the price targets against the live last price
// and hands a complete record to the alert list through CGlobalSignal::Signal_AddWarning;
// it sends nothing itself.
class KESTWIDGET_EXPORT CWarningDetailInfo : public QWidget
{
    Q_OBJECT

public:
    // The validator's pattern: "0", or one to seven digits without a leading zero whose
    // seventh is not 0, then up to three decimals.
    static const char* const kInputPattern;

    explicit CWarningDetailInfo(QWidget* parent = nullptr);
    ~CWarningDetailInfo() override;

    // Takes the cached alert of the key (a new one, once a day, when there is none) and
    // writes it into the form 500 ms later.
    void SetInstrument(const instrument_key& key);
    // Quote records of the dialog's request object, read while their signal is delivered.
    void UpdateStatic(const CStaticShowInfo* info);
    void UpdateStatistics(const CStatisticsShowInfo* info);
    void UpdateLastPrice(const CDynaShowInfo* info);

    // "确定": the record goes out (Signal_AddWarning) when the targets are valid and
    // something changed; true when it went out.
    bool OnSure();
    // The dialog closes: asks whether to save changes when there are valid ones.
    void OnClose();

    // false, with a toast, while a price target contradicts the last price; else whether
    // something changed, after which the form is copied into the record.
    bool CheckInput();
    // Whether the frequency or a target differs from the record; emits SigClose when
    // nothing does.
    bool IsModified();
    void SaveInput();
    void FillInput();

    const PriceWarningInfo& Record() const { return m_record; }

signals:
    void SigClose();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void sltUpTxtChanged(QString txt);
    void sltDownTxtChanged(QString txt);
    void sltDayUpTxtChanged(QString txt);
    void sltDayDownTxtChanged(QString txt);

private:
    void BuildForm();
    // Inserts a point before the seventh digit of a seven-digit entry; true when the
    // text was replaced (the edit's handler has then run on the new text).
    static bool SplitSevenDigits(QLineEdit* edit, const QString& txt);
    void SetTip(QLabel* tip, const QString& text, bool warn);
    void ShowFailToast(const QString& text);
    void Submit();

    PriceWarningInfo m_record;
    double m_lastPrice = 0.0;
    double m_preClose = 0.0;
    int m_frequency = 1;
    bool m_upValid = true;
    bool m_downValid = true;

    QCheckBox* m_upBox;
    QCheckBox* m_downBox;
    QCheckBox* m_dayUpBox;
    QCheckBox* m_dayDownBox;
    QLineEdit* m_upEdit;
    QLineEdit* m_downEdit;
    QLineEdit* m_dayUpEdit;
    QLineEdit* m_dayDownEdit;
    QLabel* m_upTip;
    QLabel* m_downTip;
    QLabel* m_dayUpTip;
    QLabel* m_dayDownTip;
    QRadioButton* m_dayRadio;
    QRadioButton* m_oneRadio;
};
