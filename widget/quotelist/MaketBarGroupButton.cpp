/*
 * Lays an icon, a name and an info text over a checkable button and shows the info text only while
 * the button is checked. setInfo merely stores the status; setTime joins it to the clock and
 * displays both.
 */
#include "MaketBarGroupButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

MaketBarGroupButton::MaketBarGroupButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("group_button"));
    setMouseTracking(true);
    setCheckable(true);
    setChecked(false);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(5);
    const QMargins defaults = layout->contentsMargins();
    layout->setContentsMargins(defaults.left(), 0, 9, 0);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("label_icon"));
    m_name = new QLabel(QStringLiteral("--"), this);
    m_name->setObjectName(QStringLiteral("label_name"));
    m_info = new QLabel(QStringLiteral("--"), this);
    m_info->setObjectName(QStringLiteral("label_info"));
    m_info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_info->setTextFormat(Qt::PlainText);
    layout->addWidget(m_icon);
    layout->addWidget(m_name);
    layout->addStretch(1);
    layout->addWidget(m_info);

    // Hidden by hand because toggled fires only on a change and the button starts unchecked; from
    // then on the connection keeps both in step.
    m_info->hide();
    connect(this, &QPushButton::toggled, m_info, &QWidget::setVisible);
}

void MaketBarGroupButton::setName(const QString& name)
{
    m_name->setText(name);
}

void MaketBarGroupButton::setIcon(const QString& market)
{
    m_icon->setObjectName(QStringLiteral("label_icon_") + market);
    // A style sheet rule that selects by object name is matched again only on a new polish. "HK"
    // gives the name label_icon_HK.
    m_icon->style()->unpolish(m_icon);
    m_icon->style()->polish(m_icon);
}

void MaketBarGroupButton::setInfo(const QString& status)
{
    m_status = status;
}

void MaketBarGroupButton::setTime(const QString& time)
{
    // "10:30" with status "Open" shows "10:30 Open"; before the first setInfo the status part is
    // "--".
    m_info->setText(time + QLatin1Char(' ') + m_status);
}

QString MaketBarGroupButton::infoText() const
{
    return m_info->text();
}
