/*
 * Stacks a title label above a CHandicapBoardList, which does the data work and is reached through
 * List().
 */
#include "CConstituentStockWnd.h"

#include "CHandicapBoardList.h"

#include <QLabel>
#include <QVBoxLayout>

CConstituentStockWnd::CConstituentStockWnd(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(QStringLiteral("相关成分股"), this))
    , m_list(new CHandicapBoardList(this))
{
    setObjectName(QStringLiteral("CConstituentStockWnd"));
    // A QWidget subclass paints its style-sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    m_title->setObjectName(QStringLiteral("titleLbe"));
    layout->addWidget(m_title);
    // Stretch 1 gives the list the height the title leaves.
    layout->addWidget(m_list, 1);
}

CConstituentStockWnd::~CConstituentStockWnd() = default;
