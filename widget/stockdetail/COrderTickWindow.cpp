#include "COrderTickWindow.h"

#include "COrderTableView.h"
#include "COrderWindow.h"
#include "CScrollArea.h"
#include "CStepManager.h"
#include "CTableColumnFit.h"
#include "CTickTableView.h"
#include "CTickWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

COrderTickWindow::COrderTickWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("COrderTickWindow"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titleLbe"));
    m_tickTitle = new QLabel(this);
    m_tickTitle->setObjectName(QStringLiteral("titleWgt"));
    m_tickTitleBox = new QHBoxLayout(m_tickTitle);
    m_tickTitleBox->setContentsMargins(15, 0, 15, 0);
    m_tickTitleBox->setSpacing(0);
    auto* tickCaption = new QLabel(QStringLiteral("逐笔成交"), m_tickTitle);
    tickCaption->setObjectName(QStringLiteral("tickTitleLbe"));
    m_tickTitleButton = new QPushButton(m_tickTitle);
    m_tickTitleButton->setObjectName(QStringLiteral("tickTitleBtn"));
    m_tickTitleBox->addWidget(tickCaption, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_tickTitleBox->addWidget(m_tickTitleButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_scrollArea = new CScrollArea(this, QBoxLayout::LeftToRight);
    m_scrollArea->setMouseTracking(true);
    // The area takes the height left under the titles; the ticks then fill it. Asking for
    // the ticks' height as well would make the ticks and the area follow each other.
    m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_orderWindow = new COrderWindow(this);
    m_tickWindow = new CTickWindow(this);
    m_outer->addLayout(m_grid);
    m_outer->addWidget(m_scrollArea, 1);

    // The area under the titles changes with the titles' place too, not only with the
    // window's size: the ticks follow its height, also when it is shown again.
    m_scrollArea->installEventFilter(this);
    // The newest ticks stay in view however the area and its content change their sizes.
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int maximum) { bar->setValue(maximum); });
    for (QTableView* table : {static_cast<QTableView*>(m_tickWindow->FirstTable()),
                              static_cast<QTableView*>(m_orderWindow->BuyTable()),
                              static_cast<QTableView*>(m_orderWindow->SellTable())})
        connect(table->model(), &QAbstractItemModel::modelReset, this, &COrderTickWindow::ScheduleSplit);
    // Stacked or side by side, the tick tables take another height.
    connect(m_tickWindow, &CTickWindow::SigArranged, this, &COrderTickWindow::FitTickArea);
    connect(m_tickTitleButton, &QPushButton::clicked, this, [this] {
        emit SigShowTickDetail(MainCenter_TickDetail);
        CStepManager::GetInstance()->GoStep(PageConf{2, 10, 2, 2, 3, 5});
    });
    ArrangePanels();
}

COrderTickWindow::~COrderTickWindow() = default;

void COrderTickWindow::SetInstrumentType(int type)
{
    m_type = type;
    m_orderWindow->SetInstrumentType(type);
    m_tickWindow->SetInstrumentType(type);
    ArrangePanels();
}

void COrderTickWindow::ArrangePanels()
{
    m_title->setText(COrderTableView::TitleOf(m_type));
    const bool known = (m_type >= 0 && m_type <= 5) || m_type == 7;
    if (known) {
        // Each part leaves the place it had before it takes its new one.
        QLayout* content = m_scrollArea->widget()->layout();
        for (QWidget* part : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_tickTitle),
                              static_cast<QWidget*>(m_orderWindow), static_cast<QWidget*>(m_tickWindow)}) {
            m_grid->removeWidget(part);
            content->removeWidget(part);
        }
    }
    switch (m_type) {
    case 0:
    case 2:
    case 3:
    case 4:
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
        m_grid->addWidget(m_title, 0, 0);
        m_grid->addWidget(m_tickTitle, 0, 1);
        m_scrollArea->AddWidget(m_orderWindow, Qt::AlignTop);
        m_scrollArea->AddWidget(m_tickWindow, Qt::AlignTop);
        break;
    case 1:
    case 5:
    case 7:
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 0);
        m_grid->addWidget(m_title, 0, 0);
        m_grid->addWidget(m_orderWindow, 1, 0);
        m_grid->addWidget(m_tickTitle, 2, 0);
        m_scrollArea->AddWidget(m_tickWindow, Qt::AlignTop);
        break;
    default:
        break;
    }
    FitTickArea();
}

void COrderTickWindow::FitTickArea()
{
    const bool wide = CTickWindow::HasTwoTables(m_type);
    const int area = m_scrollArea->height() - 2 * m_scrollArea->frameWidth();
    const int rowHeight = m_tickWindow->RowHeight();
    // The ticks fill the area under their title when it is taller than the type's rows
    // (beside the order book: the book's height, or the area's when that is taller). Two
    // tables hold each what the area shows: side by side they scroll together, and the rows
    // of either scrolled out of view would fall between the first's last and the second's
    // first. A hidden area's height is not yet the one it will show: until it is shown the
    // two tables keep their rows.
    if (CTickTableView::RowsOf(m_type) > 0 && area > 0 && (!wide || m_scrollArea->isVisible())) {
        const int column = wide ? area : qMax(area, m_orderWindow->height());
        const int fit = (column - m_tickWindow->ChromeHeight()) / rowHeight;
        m_tickWindow->SetRowsPerTable(wide ? fit : qMax(CTickTableView::RowsOf(m_type), fit));
    }
    // The tables' own height: the tick window's size hint still holds their old one until
    // its layout runs, and the area would cut off the newest rows.
    const int ticks = m_tickWindow->TablesHeight();
    int height = wide ? ticks : qMax(ticks, m_orderWindow->height());
    // Scrolled to the newest ticks, the area starts on a whole row, not in the middle of one
    // under the title: a little room below the last row makes the scrolled part whole rows.
    const int firstRow = m_tickWindow->RowsTop();
    if (area > 0 && height > area && rowHeight > 0)
        height += ((area + firstRow - height) % rowHeight + rowHeight) % rowHeight;
    m_scrollArea->Resize(width(), height);
    m_scrollArea->verticalScrollBar()->setValue(m_scrollArea->verticalScrollBar()->maximum());
    FitSplit();
}

void COrderTickWindow::ScheduleSplit()
{
    // A record rewrites every row; the texts are measured once after them.
    if (std::exchange(m_splitScheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_splitScheduled = false;
        FitSplit();
    });
}

void COrderTickWindow::FitSplit()
{
    auto* row = qobject_cast<QBoxLayout*>(m_scrollArea->widget()->layout());
    if (!row || CTickWindow::HasTwoTables(m_type) || width() <= 0)
        return;
    constexpr int kGap = 3; // around the price, apart from its neighbours
    // What each column's texts and caption ask for (the headers here have no side padding).
    // Both tables keep their outer columns as wide as their fit made them; the price in the
    // middle takes the rest and is asked for with some room around it.
    const auto needs = [](const CBaseTableView* table) {
        int width = 2 * table->frameWidth() + 2 * kGap;
        for (int column = 0; column < table->horizontalHeader()->count(); ++column) {
            const int asked = qMax(table->CaptionWidth(column), CTableColumnFit::TextsWidth(table, column));
            width += column == 1 ? asked : qMax(asked, table->horizontalHeader()->sectionSize(column));
        }
        return width;
    };
    const int ticks = needs(m_tickWindow->FirstTable());
    const int book = qMax(needs(m_orderWindow->BuyTable()), needs(m_orderWindow->SellTable()));
    const bool bar = m_scrollArea->verticalScrollBar()->isVisible()
                     || m_scrollArea->widget()->height() > m_scrollArea->viewport()->height();
    const int barWidth = bar ? m_scrollArea->verticalScrollBar()->sizeHint().width() : 0;
    const int room = width() - barWidth;
    // Halves where both fit in them; otherwise the ticks take what the book can spare.
    int tickWidth = room - room / 2;
    if (ticks > tickWidth)
        tickWidth = qMin(ticks + qMax(0, room - ticks - book) / 2, qMax(tickWidth, room - book));
    row->setStretchFactor(m_orderWindow, room - tickWidth);
    row->setStretchFactor(m_tickWindow, tickWidth);
    m_grid->setColumnStretch(0, room - tickWidth);
    m_grid->setColumnStretch(1, tickWidth + barWidth);
}

bool COrderTickWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollArea && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        FitTickArea();
    return QWidget::eventFilter(watched, event);
}

void COrderTickWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangePanels();
}
