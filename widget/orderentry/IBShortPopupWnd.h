#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CBaseTextEdit;
class QLabel;

// The short-sell reminder of the IB order panel: a sell beyond the sellable quantity of a
// shortable stock turns the position short. "继续" emits sigShortGoing and closes; the
// panel then shows the short-sell confirmation.
class KESTWIDGET_EXPORT IBShortPopupWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit IBShortPopupWnd(QWidget* parent = nullptr);
    ~IBShortPopupWnd() override;

    // The position before and after the order, as shown ("100", "-200").
    void SetPositionChange(const QString& fromShares, const QString& toShares);
    // What remains of the short-sell pool, as shown.
    void SetShortPool(const QString& shares);

signals:
    void sigShortGoing();

public slots:
    void SltSureBtnClicked() override;

private:
    CBaseTextEdit* m_changeText;
    QLabel* m_poolLabel;
    CBaseTextEdit* m_riskText;
};
