#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <QString>

class QLabel;

// "温馨提示" before alerts are deleted: "确定" hands the payload (the alerts' symbols)
// on through signal_confirm and closes; "取消" and the close button drop it.
class KESTWIDGET_EXPORT WarningDeleteMsgbox : public BasePopupWnd
{
    Q_OBJECT

public:
    WarningDeleteMsgbox(const QString& payload, const QString& message, QWidget* parent = nullptr);
    ~WarningDeleteMsgbox() override;

signals:
    void signal_confirm(QString payload);

public slots:
    void SltSureBtnClicked() override;

private:
    QString m_payload;
    QLabel* m_msg;
};
