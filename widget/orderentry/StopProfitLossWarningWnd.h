#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CBaseTextEdit;

// The go-back/submit-anyway warning of the Saxo order panels (a quantity that is no whole
// number of lots, a price off the tick grid). "仍然提交" only emits sigOk and leaves the
// window open: the receiver closes it and goes on. "返回修改" closes it.
class KESTWIDGET_EXPORT StopProfitLossWarningWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    StopProfitLossWarningWnd();
    ~StopProfitLossWarningWnd() override;

    // Replaces the shown warning by the HTML.
    void setWarningText(const QString& html);
    CBaseTextEdit* GetTextEdit() const { return m_textEdit; }

signals:
    void sigOk();

public slots:
    void SltSureBtnClicked() override;

private:
    CBaseTextEdit* m_textEdit;
};
