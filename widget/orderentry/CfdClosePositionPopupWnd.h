#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class CBaseTextEdit;

// The reminder that the ST order panel shows for a CFD order that would reverse the
// position. Its owner fills the text block. Mode 1 has the single button "返回修改",
// which emits sigOk and leaves the window to its receiver.
class KESTWIDGET_EXPORT CfdClosePositionPopupWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CfdClosePositionPopupWnd(int mode);
    ~CfdClosePositionPopupWnd() override;

    CBaseTextEdit* GetTextEdit() const { return m_textEdit; }

signals:
    void sigOk();

public slots:
    void SltSureBtnClicked() override;

private:
    CBaseTextEdit* m_textEdit;
};
