#pragma once

#include "kestwidget_export.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The form "CheckPhoneVerifyCode": the customer's mobile number, the picture code with its
// picture and "换一张", the SMS code with its send button, and the error line.
struct KESTWIDGET_EXPORT PhoneVerifyCodeForm
{
    void Build(QWidget* page);

    QLabel* message = nullptr;
    QLabel* phone = nullptr;
    QLineEdit* pictureCode = nullptr;
    QPushButton* picture = nullptr;
    QPushButton* changePicture = nullptr;
    QLineEdit* smsCode = nullptr;
    QPushButton* sendSms = nullptr;
    QLabel* error = nullptr;
};
