#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CBaseTextEdit;

// The continue/cancel warning of the order panels' lot-size and tick-size checks. Its owner
// writes the warning as HTML into the text block. "继续" only emits sigOk: the receiver goes
// on with the order and closes the window; "取消" closes it.
class KESTWIDGET_EXPORT OperationWaringWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    OperationWaringWnd();
    ~OperationWaringWnd() override;

    CBaseTextEdit* GetTextEdit() const { return m_textEdit; }

signals:
    void sigOk();

public slots:
    void SltSureBtnClicked() override;

private:
    CBaseTextEdit* m_textEdit;
};
