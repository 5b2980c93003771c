/*
 * Builds a fixed-size notice window from named child widgets and lets the user drag it by its own
 * surface, as it has no system frame. The three mouse handlers share m_drag: a left press records
 * where the drag began, a move asks it for a new window position, and the left release applies the
 * last position and ends the drag. The constructor sets no delete-on-close, so closing only hides
 * the window and its owner can show the same object again.
 */
#include "ServiceWarn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// A window of its own (tool type) even with a parent: the frame hints alone would make
// it a child painted inside the parent.
ServiceWarn::ServiceWarn(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ServiceWarn"));
    setFixedSize(360, 230);
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, 0);

    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("titlewidget"));
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->setSpacing(6);
    titleRow->setContentsMargins(6, 0, 0, 0);
    auto* icon = new QLabel(title);
    icon->setObjectName(QStringLiteral("iconlabel"));
    auto* titleText = new QLabel(title);
    titleText->setObjectName(QStringLiteral("titlelabel"));
    auto* closeButton = new QPushButton(title);
    closeButton->setObjectName(QStringLiteral("closebtn"));
    titleRow->addWidget(icon);
    titleRow->addWidget(titleText);
    // 427 is only a preferred width: the spacer shrinks to what the 360-pixel window has left and
    // pushes the close button to the right edge.
    titleRow->addItem(new QSpacerItem(427, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleRow->addWidget(closeButton);
    column->addWidget(title);

    auto* messageRow = new QHBoxLayout;
    messageRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("warninglable"));
    messageRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    messageRow->addWidget(message);
    messageRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(messageRow);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("bottomwidget"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto* okButton = new QPushButton(bottom);
    okButton->setObjectName(QStringLiteral("OkBtn"));
    // Equal spacers on both sides keep the button centred; their 212 + 212 = 424 pixels shrink to
    // fit the 360.
    bottomRow->addItem(new QSpacerItem(212, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottomRow->addWidget(okButton);
    bottomRow->addItem(new QSpacerItem(212, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(bottom);

    for (QPushButton* button : {closeButton, okButton})
        connect(button, &QPushButton::clicked, this, &QWidget::close);
}

void ServiceWarn::mousePressEvent(QMouseEvent* event)
{
    // For a window of its own pos() is in screen coordinates, as globalPos() is, so the two can be
    // combined.
    if (event->button() == Qt::LeftButton)
        m_drag.Press(event->globalPos(), pos());
    QWidget::mousePressEvent(event);
}

void ServiceWarn::mouseMoveEvent(QMouseEvent* event)
{
    // A move event's button() is always NoButton, so m_drag has to tell whether there is a place
    // to move to.
    if (const auto target = m_drag.Move(event->globalPos()))
        move(*target);
    QWidget::mouseMoveEvent(event);
}

void ServiceWarn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The pointer may have travelled since the last move event, so the final place is taken
        // before Release.
        if (const auto target = m_drag.Move(event->globalPos()))
            move(*target);
        m_drag.Release();
    }
    QWidget::mouseReleaseEvent(event);
}
