/*
 * Creates widgets under the object names the caller passes in, so that one style sheet can address
 * each use separately; the results belong to their Qt parents and the caller must not delete them.
 */
#include "FundsFormParts.h"

#include "BasePopupWnd.h"

#include <QComboBox>
#include <QIcon>
#include <QListView>
#include <QVBoxLayout>

namespace FundsFormParts {

QComboBox* NewListCombo(const char* name, const char* listName, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setFrame(false);
    auto* list = new QListView(combo);
    list->setObjectName(QLatin1String(listName));
    // The combo takes over the view, so the list lives and dies with it.
    combo->setView(list);
    return combo;
}

QVBoxLayout* AddPopupContent(BasePopupWnd* popup, const char* objectName, const QMargins& margins)
{
    auto* content = new QWidget(popup);
    content->setObjectName(QLatin1String(objectName));
    content->setWindowIcon(QIcon(QStringLiteral(":/quotelist/logo.png")));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* area = new QWidget(content);
    area->setObjectName(QStringLiteral("widget_content"));
    area->setFixedHeight(172);
    outer->addWidget(area);
    auto* layout = new QVBoxLayout(area);
    layout->setSpacing(15);
    layout->setContentsMargins(margins);
    // The popup receives the finished content widget, while the caller goes on adding rows through
    // the returned layout, which belongs to the inner area.
    popup->addMidWidget(content);
    return layout;
}

} // namespace FundsFormParts
