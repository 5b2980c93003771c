#pragma once

#include "kestwidget_export.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QRadioButton;
class QVBoxLayout;

// The small popup under the login dialog's zone-code button: one radio button per
// telephone zone ("+86", "+852"). A click on a zone reports it and hides the popup.
class KESTWIDGET_EXPORT CSelectPhoneCodeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CSelectPhoneCodeDialog(QWidget* parent = nullptr);

    // Turns on the button of that code; an unknown code changes nothing.
    void Select(const QString& code);
    const QStringList& Codes() const { return m_codes; }
    const QList<QRadioButton*>& Buttons() const { return m_buttons; }

Q_SIGNALS:
    void curPhoneCodeChange(QString code);
    void curDlgHide();

public Q_SLOTS:
    void phoneCodeBtnClicked(bool on);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QVBoxLayout* m_mainVerticalLayout;
    QLabel* m_triangleLabel;
    QWidget* m_btnWidget;
    QVBoxLayout* m_btnVerticalLayout;
    const QStringList m_codes{QStringLiteral("+86"), QStringLiteral("+852")};
    QList<QRadioButton*> m_buttons;
};
