/*
 * Nests three areas in a frame widget that fills the dialog, and lets callers put their own
 * layouts into the middle and bottom ones. Each show event sizes the box to its content and
 * centres it again, so an earlier dragged position is not kept. Mouse events go through m_drag,
 * which turns cursor positions into window positions; the handlers only apply what it returns.
 */
#include "BaseBombBox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The dialog type keeps the box a window of its own when it has a parent.
BaseBombBox::BaseBombBox(QWidget* parent, bool withBottom)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_bBottom(withBottom)
    , m_pTopWnd(nullptr)
    , m_pMainWnd(new QWidget(this))
    , m_pMiddWnd(nullptr)
    , m_pBottomWnd(nullptr)
{
    // Even a plain show(), without exec(), then blocks the application's other windows.
    setModal(true);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));

    m_pMainWnd->setObjectName(QStringLiteral("mainWnd"));
    m_pTopWnd = new QWidget(m_pMainWnd);
    m_pTopWnd->setObjectName(QStringLiteral("topWnd"));
    m_pMiddWnd = new QWidget(m_pMainWnd);
    m_pMiddWnd->setObjectName(QStringLiteral("middWnd"));
    m_pBottomWnd = new QWidget(m_pMainWnd);
    m_pBottomWnd->setObjectName(QStringLiteral("bottomWnd"));
    // Plain widgets need this attribute to have a style sheet background painted reliably.
    for (QWidget* area : {m_pMainWnd, m_pTopWnd, m_pMiddWnd, m_pBottomWnd})
        area->setAttribute(Qt::WA_StyledBackground);

    m_pTopIcon = new QLabel(m_pTopWnd);
    m_pTopIcon->setObjectName(QStringLiteral("topIcon"));
    m_pTopText = new QLabel(m_pTopWnd);
    m_pTopText->setObjectName(QStringLiteral("topText"));
    // Markup in a title is shown as typed, not interpreted.
    m_pTopText->setTextFormat(Qt::PlainText);
    m_pTopClose = new QPushButton(m_pTopWnd);
    m_pTopClose->setObjectName(QStringLiteral("topClose"));
    m_pTopClose->setProperty("systemMode", QStringLiteral("WIN"));
    // Neither Tab nor a click moves the keyboard focus away from the content to this button.
    m_pTopClose->setFocusPolicy(Qt::NoFocus);

    m_pTopLayout = new QHBoxLayout(m_pTopWnd);
    m_pTopLayout->setContentsMargins(6, 0, 2, 0);
    m_pTopLayout->addWidget(m_pTopIcon);
    m_pTopLayout->addWidget(m_pTopText);
    m_pTopLayout->addStretch();
    m_pTopLayout->addWidget(m_pTopClose);

    m_pMainLayout = new QVBoxLayout(m_pMainWnd);
    m_pMainLayout->setContentsMargins(2, 2, 2, 2);
    m_pMainLayout->addWidget(m_pTopWnd);
    m_pMainLayout->addWidget(m_pMiddWnd);
    if (m_bBottom)
        m_pMainLayout->addWidget(m_pBottomWnd);
    else // outside the layout it would still show, over the other areas
        m_pBottomWnd->hide();

    m_pOuterLayout = new QVBoxLayout(this);
    m_pOuterLayout->setContentsMargins(0, 0, 0, 0);
    m_pOuterLayout->addWidget(m_pMainWnd);

    // Closing a visible dialog counts as rejecting it, so an exec() ends with Rejected.
    connect(m_pTopClose, &QPushButton::clicked, this, &QDialog::close);
}

void BaseBombBox::SetMiddleLayout(QLayout* layout)
{
    InstallLayout(m_pMiddWnd, layout);
}

void BaseBombBox::SetBottomLayout(QLayout* layout)
{
    InstallLayout(m_pBottomWnd, layout);
}

// The area takes ownership of the layout. The one passed must not be the one already installed,
// because that is deleted first. Deleting a layout does not delete the widgets it placed: they
// remain children of the area, and the caller has to remove them.
void BaseBombBox::InstallLayout(QWidget* area, QLayout* layout)
{
    if (!layout)
        return;
    // A widget takes one layout only; a second would be refused and leak.
    delete area->layout();
    area->setLayout(layout);
}

void BaseBombBox::SetTitle(const QString& text)
{
    m_pTopText->clear();
    m_pTopText->setText(text);
    setWindowTitle(text);
}

void BaseBombBox::showEvent(QShowEvent* event)
{
    // Must come before the centring, which uses width() and height().
    resize(sizeHint());
    // The screen the parent window is on; the box must not open on another monitor.
    QScreen* screen = nullptr;
    // The parent may be a nested child, so its top-level window is asked for the screen.
    if (QWidget* owner = parentWidget())
        screen = owner->window()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // The screen's own origin counts: on a screen 1920 wide starting at x 1920, a box 400 wide
        // goes to 1920 + 1520 / 2 = 2680.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QDialog::showEvent(event);
}

void BaseBombBox::mousePressEvent(QMouseEvent* event)
{
    // Records the cursor and the window position together, both in global coordinates, since this
    // is a top-level window.
    if (event->button() == Qt::LeftButton)
        m_drag.Press(event->globalPos(), pos());
    QDialog::mousePressEvent(event);
}

void BaseBombBox::mouseMoveEvent(QMouseEvent* event)
{
    if (const auto target = m_drag.Move(event->globalPos()))
        move(*target);
    QDialog::mouseMoveEvent(event);
}

void BaseBombBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The release point is applied before the drag ends, so the box finishes where the cursor
        // was let go.
        if (const auto target = m_drag.Move(event->globalPos()))
            move(*target);
        m_drag.Release();
    }
    QDialog::mouseReleaseEvent(event);
}
