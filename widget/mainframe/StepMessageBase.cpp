/*
 * Fills a popup's middle area with a page stack that starts with one empty page and grows one page
 * at a time. A wizard fetches a page with GetPage, fills it, then shows it with SetCurrentPage,
 * which makes no pages itself.
 */
#include "StepMessageBase.h"

#include "WidgetLog.h"

#include <QDebug>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QWidget* NewPage()
{
    // Made without a parent: addWidget hands it to the stack, which then owns it. The shared
    // object name lets one style-sheet rule cover all pages.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widget_content"));
    return page;
}

} // namespace

StepMessageBase::StepMessageBase(QWidget* parent)
    : BasePopupWnd(parent, true)
{
    QWidget* middle = getMidWidget();
    middle->resize(388, 271);
    auto* layout = new QVBoxLayout(middle);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pStackedWidget = new QStackedWidget(middle);
    m_pStackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_pStackedWidget->addWidget(NewPage());
    layout->addWidget(m_pStackedWidget);

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowActive);
    setAttribute(Qt::WA_DeleteOnClose);
}

QWidget* StepMessageBase::GetPage(int index)
{
    const int count = m_pStackedWidget->count();
    if (index >= 0 && index < count)
        return m_pStackedWidget->widget(index);
    // With one page, index 1 appends a second while index 2 is refused, so pages have to be made
    // in order. Appending does not show the page.
    if (index == count) {
        QWidget* page = NewPage();
        m_pStackedWidget->addWidget(page);
        return page;
    }
    qCDebug(lcKestMainFrame).noquote() << QStringLiteral("Invalid page index %1 (pages: %2)").arg(index).arg(count);
    return nullptr;
}

void StepMessageBase::SetCurrentPage(int index, bool sureEnabled)
{
    // An index without a page leaves the shown page as it is, but the sure button still changes.
    m_pStackedWidget->setCurrentIndex(index);
    setSureBtnState(sureEnabled);
}

void StepMessageBase::SetBtnText(const QString& text)
{
    setBtnText({text});
}

void StepMessageBase::SetTitle(const QString& text)
{
    setTitleWnd(text);
}

void StepMessageBase::SetWidgetEnabled(bool enabled, QWidget* widget, const QString& objectName)
{
    if (!widget || widget->isEnabled() == enabled)
        return;
    // Style-sheet rules can match by object name and state, so the old style is removed before
    // both change and the new one is applied after.
    style()->unpolish(widget);
    widget->setEnabled(enabled);
    widget->setObjectName(objectName);
    style()->polish(widget);
    widget->update();
}
