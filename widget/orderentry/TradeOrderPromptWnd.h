#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The prompt an order panel shows instead of a confirmation when the order cannot go ahead
// as entered: mode 0 says the order failed ("下单失败" over the text, one "确定"), mode 1
// asks a question ("确定" emits sigOk, "取消" only closes). The panel sets the title and
// the text before showing it.
class KESTWIDGET_EXPORT TradeOrderPromptWnd : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit TradeOrderPromptWnd(int mode, QWidget* parent = nullptr);
    ~TradeOrderPromptWnd() override;

    int Mode() const { return m_mode; }
    // Plain text; line feeds break the line.
    void setText(QString text);
    QString Text() const;

signals:
    void sigOk();

public slots:
    void SltSureBtnClicked() override;

private:
    const int m_mode;
    QLabel* m_title;
    QLabel* m_content;
    QVBoxLayout* m_vLayout;
    QHBoxLayout* m_hLayout;
};
