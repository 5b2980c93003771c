#pragma once

class QWidget;

// The middle area of the order warnings: the text block between two stretches, in a
// horizontal box with the warnings' margins. The area takes ownership of the block.
void PlaceTextBlock(QWidget* area, QWidget* textBlock);
