/*
 * Shows an icon and a text for a limited time: SetIcon and SetText fill the two labels, ShowFor
 * shows the widget and starts the timer, and TimeUp takes it away again.
 */
#include "IconLabel.h"

#include "NoticeSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

// The labels take m_pFrame as their parent, so m_pFrame must stay declared before them in the
// class: members are initialised in declaration order.
IconLabel::IconLabel(QWidget* parent, bool closeFlag)
    : QWidget(parent)
    , m_pFrame(new QWidget(this))
    , m_pIcon(new QLabel(m_pFrame))
    , m_pText(new QLabel(m_pFrame))
    , m_pTimer(new QTimer(this))
    , m_bClose(closeFlag)
{
    setObjectName(QStringLiteral("IconLabel"));
    resize(225, 40);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pFrame->setObjectName(QStringLiteral("widget_icon_label"));
    auto* inner = new QHBoxLayout(m_pFrame);
    inner->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_pIcon->setObjectName(QStringLiteral("label_icon"));
    m_pText->setObjectName(QStringLiteral("label_text"));
    m_pText->setTextFormat(Qt::PlainText);
    for (QLabel* label : {m_pIcon, m_pText}) {
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        inner->addWidget(label);
    }
    outer->addWidget(m_pFrame);

    m_pTimer->setSingleShot(true);
    // Connected once: every show restarts the one timer.
    connect(m_pTimer, &QTimer::timeout, this, &IconLabel::TimeUp);
}

void IconLabel::SetIcon(const QString& path)
{
    m_pIcon->setPixmap(KestNotice::LoadPicture(path, "IconLabel:"));
}

void IconLabel::SetText(const QString& text)
{
    m_pText->setText(text);
    // The size is fixed from the hint of this moment. An icon set later does not change it until
    // the next SetText, so set the icon first.
    setFixedSize(sizeHint());
}

void IconLabel::ShowFor(int seconds)
{
    raise();
    show();
    // Starting a running timer restarts it, so a second call replaces the remaining time rather
    // than adding to it.
    m_pTimer->start(KestNotice::Milliseconds(seconds));
}

// Both ways leave the object alive unless WA_DeleteOnClose is set; close() also sends a close
// event.
void IconLabel::TimeUp()
{
    if (m_bClose)
        close();
    else
        hide();
}
