#include "OrderPrompt.h"

#include "NoticeSupport.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

// A window of its own (tool type) even with a parent: the frame hints alone would make
// it a child painted inside the parent.
OrderPrompt::OrderPrompt(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_pFrame(new QWidget(this))
    , m_pIcon(new QLabel(QStringLiteral("TextLabel"), m_pFrame))
    , m_pText(new QLabel(QStringLiteral("TextLabel"), m_pFrame))
    , m_pTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("OrderPrompt"));
    resize(187, 97);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    setWindowTitle(QStringLiteral("温馨提示"));

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pFrame->setObjectName(QStringLiteral("widget_icon_label"));
    m_pFrame->setAutoFillBackground(false);
    // The frame draws the sheet's background: the window itself is translucent.
    m_pFrame->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(m_pFrame);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(15, 9, 15, 15);
    auto* iconRow = new QHBoxLayout;
    iconRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    iconRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pIcon->setObjectName(QStringLiteral("label_icon"));
    iconRow->addWidget(m_pIcon);
    iconRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(iconRow);
    m_pText->setObjectName(QStringLiteral("label_text"));
    m_pText->setAlignment(Qt::AlignCenter);
    m_pText->setTextFormat(Qt::PlainText);
    column->addWidget(m_pText);
    outer->addWidget(m_pFrame);

    // Once hidden, the window stays hidden until the next show; a timer left running
    // would only wake the program (at 0 s, without pause).
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        m_pTimer->stop();
        hide();
    });
}

void OrderPrompt::SetIcon(const QString& path)
{
    m_pIcon->setPixmap(KestNotice::LoadPicture(path, "OrderPrompt:"));
}

void OrderPrompt::SetText(const QString& text)
{
    m_pText->setWordWrap(true);
    m_pText->setText(text);
    m_pText->adjustSize();
    adjustSize();
}

void OrderPrompt::ShowFor(int seconds)
{
    raise();
    show();
    m_pTimer->start(KestNotice::Milliseconds(seconds));
}
