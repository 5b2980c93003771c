/*
 * Builds a frameless, topmost message window from an icon label and a text label, with a
 * single-shot timer that closes it. The caller sets the icon and text, places the window and then
 * calls ShowFor, which starts the countdown. Closing also deletes the object, through
 * WA_DeleteOnClose.
 */
#include "CToast.h"

#include "NoticeSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

CToast::CToast(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_pLayout(new QHBoxLayout(this))
    , m_pIcon(new QLabel(this))
    , m_pText(new QLabel(this))
    , m_pTimer(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    m_pIcon->setObjectName(QStringLiteral("icon"));
    m_pText->setObjectName(QStringLiteral("text"));
    // Messages may come from a server: never read as markup.
    m_pText->setTextFormat(Qt::PlainText);
    m_pLayout->setContentsMargins(15, 10, 15, 10);
    m_pLayout->setSpacing(8);
    m_pLayout->addWidget(m_pIcon);
    m_pLayout->addWidget(m_pText);
    m_pTimer->setSingleShot(true);
    connect(m_pTimer, &QTimer::timeout, this, &QWidget::close);
}

void CToast::SetIcon(const QString& path)
{
    m_pIcon->setPixmap(KestNotice::LoadPicture(path, "CToast:"));
}

void CToast::SetText(const QString& text)
{
    m_pText->setText(text);
    // The size is fixed from the icon and text present now, and SetIcon does not resize, so the
    // icon has to be set first.
    setFixedSize(sizeHint());
}

void CToast::ShowFor(int seconds)
{
    raise();
    show();
    // Calling ShowFor again before the time is up restarts the countdown.
    m_pTimer->start(KestNotice::Milliseconds(seconds));
}

void CToast::paintEvent(QPaintEvent* event)
{
    // A translucent frameless window draws no background of its own: the sheet's
    // background and rounded corners come from here.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
