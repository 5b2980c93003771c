#pragma once

#include "kestwidget_export.h"

#include <QWidget>

#include <string>

class IconLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The trade window's page on which the customer changes the trade password of the current
// account. Local checks first; the outcome shows for two seconds under the button. 确定 is
// disabled while the change is out, and after a change until something is typed again.
class KESTWIDGET_EXPORT CModifyPasswordWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CModifyPasswordWnd(QWidget* parent = nullptr);
    ~CModifyPasswordWnd() override;

    void InitCtrl();
    void InitLayout();
    void ShowErrTip(const QString& text, bool success);

public Q_SLOTS:
    void OnModifyPwdConfirm();
    void OnModifyRsp(int code, const std::string& message);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RecordOutcome(bool ok);

    QVBoxLayout* m_mainLayout = nullptr;
    QLabel* m_oldLabel = nullptr;
    QLineEdit* m_oldEdit = nullptr;
    QLabel* m_newLabel = nullptr;
    QLineEdit* m_newEdit = nullptr;
    QLabel* m_confirmLabel = nullptr;
    QLineEdit* m_confirmEdit = nullptr;
    QPushButton* m_confirmBtn = nullptr;
    IconLabel* m_notice = nullptr;
    bool m_pending = false;
};
