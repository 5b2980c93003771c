#pragma once

#include "kestwidget_export.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The form "SetInitialTradePassword": eight digits typed twice, with the show-password
// toggles and the error line. The first-password popup and the last step of the SMS reset
// wizard both fill a page with it.
struct KESTWIDGET_EXPORT InitialPasswordForm
{
    static constexpr int kPasswordLength = 8;

    // Builds the form's widgets and layout into the page (which gets the form's name and
    // size); both edits take digits only, at most eight, and mask their text.
    void Build(QWidget* page);

    // Both edits hold the full eight characters.
    bool Complete() const;
    // Both edits show their text in clear (on) or masked.
    void SetTextShown(bool on);

    QLabel* message = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* confirm = nullptr;
    QPushButton* showPassword = nullptr;
    QPushButton* showConfirm = nullptr;
    QLabel* error = nullptr;
};
