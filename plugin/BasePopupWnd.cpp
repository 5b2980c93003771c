/*
 * Assembles a popup in two independent steps, each done once: the window column when the middle
 * widget is first added or asked for, and the button row when the first texts arrive. Until then
 * the parts exist but stay hidden, so texts, button state and bar visibility can be set in any
 * order. Clicks run through virtual slots whose defaults close the dialog, and mouse events on the
 * title bar feed a drag helper that says where to move the window.
 */
#include "BasePopupWnd.h"

#include "WidgetStyle.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariant>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const QString kGoBack = QStringLiteral("返回修改");
const QString kSubmitAnyway = QStringLiteral("仍然提交");
const QString kSureName = QStringLiteral("sureBtn");
const QString kCancelName = QStringLiteral("cancelBtn");

} // namespace

// The buttons are created as children of m_bottomWnd, so that member has to stay declared before
// them: members are initialised in the order of their declaration.
BasePopupWnd::BasePopupWnd(QWidget* parent, bool hasButtons)
    : QDialog(parent)
    , m_hasButtons(hasButtons)
    , m_titleWnd(new BasePopupTitleWnd(this))
    , m_bottomWnd(new QWidget(this))
    , m_mainLayout(new QVBoxLayout(this))
    , m_sureBtn(new QPushButton(m_bottomWnd))
    , m_cancelBtn(new QPushButton(m_bottomWnd))
{
    // Keep the dialog type: a popup with a parent stays a window of its own.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    m_sureBtn->setObjectName(kSureName);
    m_cancelBtn->setObjectName(kCancelName);
    // Only buttons that the row places are shown.
    m_sureBtn->hide();
    m_cancelBtn->hide();
    m_mainLayout->setContentsMargins(2, 2, 2, 2);
    m_mainLayout->setSpacing(0);
    m_titleWnd->setFixedHeight(30);
    m_bottomWnd->setFixedHeight(40);
    m_bottomWnd->setObjectName(QStringLiteral("bottomWnd"));
    // A plain QWidget draws no style sheet background unless this attribute is set.
    m_bottomWnd->setAttribute(Qt::WA_StyledBackground);
    // Nothing shows before the window is laid out.
    m_titleWnd->hide();
    m_bottomWnd->hide();
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));

    // The slots are virtual, so these connections reach a derived dialog's overrides even though
    // they are made in the base constructor.
    connect(m_sureBtn, &QPushButton::clicked, this, &BasePopupWnd::SltSureBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &BasePopupWnd::SltCancelBtnClicked);
    connect(m_titleWnd, &CTitleWnd::SigClose, this, &BasePopupWnd::CloseParent);

    SetTheme(EPopupTheme_Dark);
}

BasePopupWnd::~BasePopupWnd() = default;

void BasePopupWnd::setTitleWnd(const QString& text)
{
    m_titleWnd->setTitleWnd(text);
    setWindowTitle(text);
}

void BasePopupWnd::addMidWidget(QWidget* widget)
{
    if (!widget)
        return;
    // Set before buildWindow, which places whatever m_midWidget holds.
    m_midWidget = widget;
    if (m_windowPending)
        buildWindow();
}

QWidget* BasePopupWnd::getMidWidget()
{
    // Once the window is laid out, the current middle widget is returned and none is created.
    if (m_windowPending) {
        m_midWidget = new QWidget(this);
        buildWindow();
    }
    return m_midWidget;
}

void BasePopupWnd::buildWindow()
{
    // Cleared here so that neither caller lays the window out a second time.
    m_windowPending = false;
    m_mainLayout->addWidget(m_titleWnd);
    m_mainLayout->addWidget(m_midWidget);
    m_titleWnd->show();
    if (m_hasButtons) {
        m_mainLayout->addWidget(m_bottomWnd);
        // Applies a setBotWndShow call that came before the layout; showing the bar earlier would
        // have put it outside the column.
        m_bottomWnd->setVisible(m_bottomWanted);
    }
}

void BasePopupWnd::setBtnText(const QStringList& texts)
{
    if (!m_hasButtons)
        return;
    if (texts.size() == 1) {
        m_sureBtn->setText(texts.at(0));
        // A single text after a row of two changes only the sure button's text; the cancel button
        // stays in the row.
        if (!m_btnLayout)
            layoutButtonRow(false, false);
        return;
    }
    if (texts.size() != 2)
        return;

    // For the special pair the texts and style names trade places while the click connections
    // stay. The button reading "仍然提交" is still m_sureBtn and runs SltSureBtnClicked, but is styled
    // as "cancelBtn".
    const bool special = texts.at(0) == kGoBack && texts.at(1) == kSubmitAnyway;
    m_sureBtn->setText(special ? kSubmitAnyway : texts.at(0));
    m_cancelBtn->setText(special ? kGoBack : texts.at(1));
    m_sureBtn->setObjectName(special ? kCancelName : kSureName);
    m_cancelBtn->setObjectName(special ? kSureName : kCancelName);
    // A changed object name affects the style rules only after a repolish.
    KestPluginStyle::Repolish(m_sureBtn);
    KestPluginStyle::Repolish(m_cancelBtn);
    if (!m_btnLayout)
        layoutButtonRow(special, true);
}

void BasePopupWnd::layoutButtonRow(bool goBackFirst, bool withCancel)
{
    m_btnLayout = new QHBoxLayout(m_bottomWnd);
    m_btnLayout->setContentsMargins(6, 6, 6, 6);
    // With one button, this stretch and the one after it centre the button. With two, it alone
    // pushes them to the right, where the 15 px spacing and the 6 px margin keep the last one 21
    // px from the bar's edge.
    m_btnLayout->addStretch();
    if (!withCancel) {
        m_btnLayout->addWidget(m_sureBtn);
        m_btnLayout->addStretch();
        m_sureBtn->show();
        return;
    }
    if (goBackFirst) {
        m_btnLayout->addWidget(m_cancelBtn);
        m_btnLayout->addWidget(m_sureBtn);
    } else {
        m_btnLayout->addWidget(m_sureBtn);
        m_btnLayout->addWidget(m_cancelBtn);
    }
    m_btnLayout->addSpacing(15);
    m_sureBtn->show();
    m_cancelBtn->show();
}

void BasePopupWnd::setSureBtnState(bool enabled)
{
    if (m_hasButtons)
        m_sureBtn->setEnabled(enabled);
}

bool BasePopupWnd::getSureBtnState() const
{
    // A popup without buttons reports false, whatever was passed to setSureBtnState.
    return m_hasButtons && m_sureBtn->isEnabled();
}

void BasePopupWnd::setBotWndShow(bool show)
{
    if (!m_hasButtons)
        return;
    // Remembered even before the layout, where buildWindow picks it up.
    m_bottomWanted = show;
    if (!m_windowPending)
        m_bottomWnd->setVisible(show);
}

void BasePopupWnd::SetTheme(EPopupTheme theme)
{
    m_titleWnd->SetTheme(theme);
    setProperty("theme", QString::number(theme));
    KestPluginStyle::Repolish(this);
    // Rules for the popup's content may select on the popup's theme as well.
    const QList<QWidget*> content = findChildren<QWidget*>();
    for (QWidget* widget : content)
        KestPluginStyle::Repolish(widget);
}

void BasePopupWnd::SltSureBtnClicked()
{
    // Closing a visible QDialog ends in reject(), so exec() returns Rejected here as well. An
    // override that needs another result has to set it itself.
    close();
}

void BasePopupWnd::SltCancelBtnClicked()
{
    CloseParent();
}

void BasePopupWnd::CloseParent()
{
    close();
}

void BasePopupWnd::paintEvent(QPaintEvent* event)
{
    // Lets the style sheet draw the frame as well as the background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QDialog::paintEvent(event);
}

void BasePopupWnd::mousePressEvent(QMouseEvent* event)
{
    // The title bar is a direct child, so its geometry and the event position share the dialog's
    // coordinates.
    if (event->button() == Qt::LeftButton && m_titleWnd->geometry().contains(event->pos()))
        m_drag.Press(event->globalPos(), pos());
    QDialog::mousePressEvent(event);
}

void BasePopupWnd::mouseMoveEvent(QMouseEvent* event)
{
    // An empty result leaves the window where it is.
    if (const auto target = m_drag.Move(event->globalPos()))
        move(*target);
    QDialog::mouseMoveEvent(event);
}

void BasePopupWnd::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.Release();
    QDialog::mouseReleaseEvent(event);
}
