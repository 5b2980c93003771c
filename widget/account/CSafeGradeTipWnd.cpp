/*
 * Builds the risk popup's content: a centred row with the grade's button and name, and a wrapping
 * explanation below it. The constructor runs setupUi at once, so the pointers in ui can be used as
 * soon as the widget exists; the texts stay empty until the dialog fills them.
 */
#include "CSafeGradeTipWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void Ui::CSafeGradeTipWnd::setupUi(QWidget* form)
{
    // A name given before setupUi is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CSafeGradeTipWnd"));
    form->resize(400, 300);
    form->setWindowTitle(QStringLiteral("Form"));
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; addLayout at the end hands it to verticalLayout, and the icon row is
    // handed over the same way.
    verLayoutTop = new QVBoxLayout;
    verLayoutTop->setObjectName(QStringLiteral("verLayoutTop"));
    verLayoutTop->setSpacing(17);
    verLayoutTop->setContentsMargins(30, 0, 30, 0);
    verLayoutTop->setAlignment(Qt::AlignCenter);
    horLayoutIcon = new QHBoxLayout;
    horLayoutIcon->setObjectName(QStringLiteral("horLayoutIcon"));
    horLayoutIcon->setSpacing(3);
    horLayoutIcon->setAlignment(Qt::AlignCenter);
    safeBtn = new QPushButton(form);
    safeBtn->setObjectName(QStringLiteral("safeBtn"));
    horLayoutIcon->addWidget(safeBtn);
    textLbe = new QLabel(form);
    textLbe->setObjectName(QStringLiteral("textLbe"));
    horLayoutIcon->addWidget(textLbe);
    verLayoutTop->addLayout(horLayoutIcon);
    descText = new QLabel(form);
    descText->setObjectName(QStringLiteral("descText"));
    descText->setWordWrap(true);
    // Top alignment keeps a short explanation directly under the icon row.
    descText->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    verLayoutTop->addWidget(descText);
    verticalLayout->addLayout(verLayoutTop);
}

CSafeGradeTipWnd::CSafeGradeTipWnd(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
}

CSafeGradeTipWnd::~CSafeGradeTipWnd() = default;
