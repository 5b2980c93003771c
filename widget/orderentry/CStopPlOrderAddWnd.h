#pragma once

#include "BasePopupWnd.h"
#include "SStopProfitLoss.h"
#include "kestwidget_export.h"

#include <QPair>
#include <map>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The confirmation of a stop order: the rows of the stop kind (0 take-profit, 1 stop-loss,
// 2 both, one cancelling the other) filled once from the record to be sent, or from the
// stop-order observer's record. Confirming announces the confirmation on the signal hub and
// ends the run as accepted, once: the confirm button is spent by its first click, so that
// only the panel that ran it sends the order, and only one. Without a record it shows
// nothing to confirm and its confirm button stays disabled.
class KESTWIDGET_EXPORT CStopPlOrderAddWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CStopPlOrderAddWnd(int stopKind, QWidget* parent = nullptr);
    // Shows exactly this record, the one the caller sends.
    CStopPlOrderAddWnd(int stopKind, const SStopProfitLoss& record, QWidget* parent = nullptr);
    ~CStopPlOrderAddWnd() override;

    // The caption and value labels of a shown row id, or nulls.
    QPair<QLabel*, QLabel*> Row(int rowId) const;

public slots:
    void sltChangeColorMode();

private:
    void BuildMiddle();
    void FillValues();

    void Build();

    const int m_stopKind;
    std::optional<SStopProfitLoss> m_record;
    QVBoxLayout* m_mainLayout;
    QGridLayout* m_rowGrid;
    QHBoxLayout* m_buttonRow;
    QLabel* m_explain;
    QPushButton* m_confirmBtn;
    QPushButton* m_cancelBtn;
    std::map<int, QPair<QLabel*, QLabel*>> m_rows;
};
