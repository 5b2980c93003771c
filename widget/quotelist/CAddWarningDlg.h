#pragma once

#include "BasePopupWnd.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

class CRequestObj;
class CWarningBaseInfo;
class CWarningDetailInfo;
class QVBoxLayout;

// "预警设置": sets the price alert of one instrument. A live header above the condition
// editor; "确定" hands the alert to the alert list (CGlobalSignal::Signal_AddWarning),
// which sends it, and closing with valid changes asks whether to save them.
//
// Made per use: SetInstrument once, then exec(); the caller deletes it afterwards. Its
// live quotes come from a request object of its own that ends with the dialog.
class KESTWIDGET_EXPORT CAddWarningDlg : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CAddWarningDlg(QWidget* parent = nullptr);
    ~CAddWarningDlg() override;

    // The instrument as the lists and the alerts name it (Hong Kong codes with five
    // digits, "00700").
    void SetInstrument(const instrument_key& key);
    instrument_key Instrument() const { return m_key; }

public slots:
    void SltSureBtnClicked() override;
    void CloseParent() override;

private:
    QVBoxLayout* m_layout;
    QWidget* m_middle;
    instrument_key m_key;
    CRequestObj* m_request = nullptr;
    CWarningBaseInfo* m_baseInfo;
    CWarningDetailInfo* m_detailInfo;
};
