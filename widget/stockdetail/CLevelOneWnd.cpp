/*
 * Builds a frameless panel in its constructor: a centred label above a centred button, with a
 * stretching spacer below that keeps both at the top. The label and button are hidden before the
 * constructor returns, so only the dark fill is seen.
 */
#include "CLevelOneWnd.h"

#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

CLevelOneWnd::CLevelOneWnd(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CLevelOneWnd"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("labeldeslevelone"));
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("pushButtonrightlevel"));
    layout->addWidget(label, 0, Qt::AlignCenter);
    layout->addWidget(button, 0, Qt::AlignCenter);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    resize(331, 439);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QPalette surface = palette();
    // The alpha of int(255 * 0.9) truncates 229.5 to 229.
    surface.setColor(QPalette::Window, QColor(13, 14, 20, int(255 * 0.9)));
    setPalette(surface);
    // Qt paints the palette's window colour for a child widget only with this set.
    setAutoFillBackground(true);
    label->setText(QStringLiteral("升级Level2体验十档行情、逐笔明细"));
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(10);
    connect(button, &QPushButton::clicked, this, &CLevelOneWnd::ApplyLimit);
    label->hide();
    button->hide();
}

void CLevelOneWnd::ApplyLimit() {}
