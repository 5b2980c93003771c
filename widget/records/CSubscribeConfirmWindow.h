#pragma once

#include "SubscribeTypes.h"
#include "kestwidget_export.h"

#include <QList>
#include <QWidget>

#include <string>

class QLabel;

// The summary of an IPO application; it sends the application, once at a time, and shows
// the answer.
class KESTWIDGET_EXPORT CSubscribeConfirmWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CSubscribeConfirmWindow(QWidget* parent = nullptr);

    void SetConfirmInfo(const SubscribeConfirmInfo& info);
    void SubmitApplication();

signals:
    // An answer was shown: the confirmation is done.
    void SigClose();
    // True from the sending until the answer.
    void SigBusy(bool busy);

public slots:
    void sltShowAlert(int errorCode, std::string errorMsg);

private:
    SubscribeConfirmInfo m_info;
    bool m_busy = false;
    QList<QLabel*> m_captions;
    QList<QLabel*> m_values;
};
