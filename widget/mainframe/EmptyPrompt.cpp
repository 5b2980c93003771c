/*
 * Lays out a picture above a line of text and keeps the pair centred horizontally at the top of
 * whatever area the owner gives it.
 */
#include "EmptyPrompt.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

EmptyPrompt::EmptyPrompt(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EmptyPrompt"));
    resize(400, 300);
    setMouseTracking(true);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("emptyWidget"));
    auto* column = new QVBoxLayout(content);
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_pIcon = new QLabel(content);
    m_pIcon->setObjectName(QStringLiteral("icon_label"));
    m_pText = new QLabel(content);
    m_pText->setObjectName(QStringLiteral("text_label"));
    m_pText->setAlignment(Qt::AlignCenter);
    // Without this QLabel guesses the format, and text that looks like markup would be rendered as
    // rich text.
    m_pText->setTextFormat(Qt::PlainText);
    column->addWidget(m_pIcon);
    column->addWidget(m_pText);

    // The content sits in columns 1 and 2 between two expanding spacers in columns 0 and 3; the
    // spacer in row 1 takes the spare height.
    grid->addItem(new QSpacerItem(169, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    grid->addWidget(content, 0, 1, 1, 2);
    grid->addItem(new QSpacerItem(146, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->addItem(new QSpacerItem(20, 108, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
}

void EmptyPrompt::SetText(const QString& text)
{
    m_pText->clear();
    m_pText->setText(text);
}
