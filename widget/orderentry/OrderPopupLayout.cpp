/*
 * Centres a block horizontally in an area, which must not have a layout yet.
 */
#include "OrderPopupLayout.h"

#include <QHBoxLayout>
#include <QWidget>

void PlaceTextBlock(QWidget* area, QWidget* textBlock)
{
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(20, 16, 20, 8);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(textBlock);
    layout->addStretch();
}
