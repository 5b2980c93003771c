/*
 * Builds the update dialog's widgets in code, fills in version and description from
 * CUpdateManager, and sends the user to the download page. The constructor must call BuildForm
 * first, because the pointers in ui are null until then. The download button ends the application;
 * the close button does so only in update mode. The window has no system frame, so the mouse
 * handlers do the dragging.
 */
#include "MacUpdateDialog.h"

#include "CBaseTextEdit.h"
#include "CUpdateManager.h"
#include "CUrlCfg.h"
#include "CWebLink.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Puts the widget between two equally expanding spacers. The row has no parent yet, so the caller
// must add it to a layout, which then owns it.
QHBoxLayout* Centred(const char* name, QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// W needs a constructor that takes the parent; the object name is what style sheets select by.
template <class W>
W* Named(const char* name, QWidget* parent)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

MacUpdateDialog::MacUpdateDialog(QWidget* parent)
    : QDialog(parent)
{
    BuildForm();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    ui.updateOK->setText(QStringLiteral("立即下载"));
    CUpdateManager* updates = CUpdateManager::GetInstance();
    // Replaces the text BuildForm put there: a version of "2.1.0" reads "v2.1.0正式版".
    ui.version->setText(QStringLiteral("v%1正式版").arg(updates->GetNewVersionStr()));
    ui.updateContent->SetTextBlockFormat(updates->GetNewVersionDesc(), 0, 6);
    connect(ui.updateOK, &QPushButton::clicked, this, &MacUpdateDialog::slotMacUpdate);
    connect(ui.closeBtn, &QPushButton::clicked, this, &MacUpdateDialog::slotMacClose);
    // A hidden widget takes no room in its layout, so the button row closes up.
    ui.miniBtn->hide();
}

MacUpdateDialog::~MacUpdateDialog() = default;

void MacUpdateDialog::BuildForm()
{
    setObjectName(QStringLiteral("MacUpdateDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(435, 631);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    // Left and right keep the style's default margins; only top and bottom are set.
    const QMargins defaults = outer->contentsMargins();
    outer->setContentsMargins(defaults.left(), 0, defaults.right(), 25);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    ui.closeBtn = Named<QPushButton>("closeBtn", this);
    ui.miniBtn = Named<QPushButton>("miniBtn", this);
    buttons->addWidget(ui.closeBtn);
    buttons->addWidget(ui.miniBtn);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(buttons);

    auto* head = new QVBoxLayout;
    head->setObjectName(QStringLiteral("verticalLayout"));
    head->setContentsMargins(10, 20, 10, 10);
    ui.logIcon = Named<QLabel>("logIcon", this);
    ui.platForm = Named<QLabel>("platForm", this);
    ui.platForm->setText(QStringLiteral("for  Mac"));
    ui.version = Named<QLabel>("version", this);
    ui.version->setText(QStringLiteral("V1.0.0.15正式版本"));
    head->addLayout(Centred("horizontalLayout_5", ui.logIcon));
    head->addLayout(Centred("horizontalLayout_2", ui.platForm));
    head->addLayout(Centred("horizontalLayout_3", ui.version));
    outer->addLayout(head);

    auto* text = new QHBoxLayout;
    text->setObjectName(QStringLiteral("horizontalLayout_6"));
    text->setContentsMargins(40, 0, 40, 6);
    ui.updateContent = Named<CBaseTextEdit>("updateContent", this);
    ui.updateContent->setMinimumSize(0, 0);
    text->addWidget(ui.updateContent);
    outer->addLayout(text);
    // Takes the spare height, which keeps the download button at the bottom edge.
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    ui.updateOK = Named<QPushButton>("updateOK", this);
    outer->addLayout(Centred("horizontalLayout_7", ui.updateOK));
}

void MacUpdateDialog::setUpdateMode(bool updateMode)
{
    m_updateMode = updateMode;
}

void MacUpdateDialog::slotMacUpdate()
{
    CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetDownloadUrl(), "MacUpdateDialog");
    // Ends the application in either mode. quit() only tells the event loop to leave, so this slot
    // still returns normally.
    QCoreApplication::quit();
}

void MacUpdateDialog::slotMacClose()
{
    if (m_updateMode)
        QCoreApplication::exit(0);
    else
        close();
}

void MacUpdateDialog::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    // Where the pointer sits inside the dialog: a press at (500, 300) with the dialog at (400,
    // 200) gives (100, 100).
    m_pressOffset = event->globalPos() - pos();
}

void MacUpdateDialog::mouseMoveEvent(QMouseEvent* event)
{
    // The button test covers a release that never reached the dialog; without it the window would
    // stick to the pointer.
    if (!m_pressed || event->buttons() == Qt::NoButton)
        return;
    // With the offset (100, 100), a pointer at (520, 310) asks for the corner (420, 210).
    const QPoint topLeft = event->globalPos() - m_pressOffset;
    if (topLeft.manhattanLength() > QApplication::startDragDistance()) {
        move(topLeft);
        // Taken again from the real position, in case the window did not land where it was asked
        // to.
        m_pressOffset = event->globalPos() - pos();
    }
}

void MacUpdateDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void MacUpdateDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
}

// The dialog has no parent and does not delete itself on close, so the caller owns it.
MacUpdateDialog* CreateMacUpdateDialog()
{
    return new MacUpdateDialog;
}
