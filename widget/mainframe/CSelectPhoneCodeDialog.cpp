/*
 * Builds a frameless popup with one radio button per entry of m_codes and reports the user's
 * choice. A click emits curPhoneCodeChange and then hides the popup, so curDlgHide follows the new
 * code. Hiding for another reason, such as a click outside, emits curDlgHide alone.
 */
#include "CSelectPhoneCodeDialog.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CSelectPhoneCodeDialog::CSelectPhoneCodeDialog(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::NoDropShadowWindowHint)
    , m_mainVerticalLayout(new QVBoxLayout(this))
    , m_triangleLabel(new QLabel(this))
    , m_btnWidget(new QWidget(this))
    , m_btnVerticalLayout(new QVBoxLayout(m_btnWidget))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CSelectPhoneCodeDialog"));
    resize(400, 300);
    m_mainVerticalLayout->setObjectName(QStringLiteral("mainVerticalLayout"));
    m_mainVerticalLayout->setContentsMargins(0, 0, 0, 0);
    m_mainVerticalLayout->setSpacing(0);
    m_mainVerticalLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_triangleLabel->setObjectName(QStringLiteral("triangleIconLbe"));
    m_mainVerticalLayout->addWidget(m_triangleLabel, 0, Qt::AlignCenter);
    m_btnWidget->setObjectName(QStringLiteral("backgroundWgt"));
    m_mainVerticalLayout->addWidget(m_btnWidget);
    m_btnVerticalLayout->setObjectName(QStringLiteral("btnVerticalLayout"));
    m_btnVerticalLayout->setContentsMargins(0, 0, 0, 1);
    m_btnVerticalLayout->setSpacing(0);
    m_btnVerticalLayout->setAlignment(Qt::AlignCenter);

    for (const QString& code : m_codes) {
        // The common parent makes the radio buttons exclusive: checking one unchecks the others.
        auto* button = new QRadioButton(code, m_btnWidget);
        button->setObjectName(QStringLiteral("phoneCodeBtn"));
        button->setCursor(Qt::PointingHandCursor);
        m_btnVerticalLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &CSelectPhoneCodeDialog::phoneCodeBtnClicked);
        m_buttons << button;
    }
    // Comes after the loop because the size hint depends on the buttons. A hint of 80 by 90 gives
    // a limit of 80 by 87, and the 400 by 300 set above shrinks to it.
    setMaximumSize(sizeHint() - QSize(0, 3));
}

void CSelectPhoneCodeDialog::Select(const QString& code)
{
    for (QRadioButton* button : m_buttons)
        if (button->text() == code)
            button->setChecked(true);
}

void CSelectPhoneCodeDialog::phoneCodeBtnClicked(bool on)
{
    // A click on the zone already chosen is reported again, since the button stays checked. Called
    // directly, without a sender, the slot only hides the popup.
    auto* button = qobject_cast<QRadioButton*>(sender());
    if (on && button)
        emit curPhoneCodeChange(button->text());
    hide();
}

void CSelectPhoneCodeDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit curDlgHide();
}
