/*
 * Builds the frame the fund record pages have in common and leaves the derived page to complete
 * it. The header row grows from left to right in call order: the constructor adds the caption and
 * the period combo, each addFilterCombo() appends a pair, and finishHeader() closes the row. For a
 * query, sendQuery() stores the request's id, answersLatestQuery() compares the answering request
 * with it, and acceptedReply() judges the content before rows are replaced. The empty-table button
 * lies outside the layouts, so it is placed by hand after a resize and whenever its visibility is
 * updated.
 */
#include "FundRecordPage.h"

#include "CTradeTableView.h"
#include "FundsFormParts.h"
#include "RecordToast.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

FundRecordPage::FundRecordPage(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(caption)
{
    setObjectName(objectName);
    resize(747, 500);
    // The skin paints the page's own background.
    setAttribute(Qt::WA_StyledBackground);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("widget_header"));
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_headerLayout->setSpacing(0);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    auto* details = new QLabel(caption, m_header);
    details->setObjectName(QStringLiteral("label_details"));
    details->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    details->setIndent(20);
    m_headerLayout->addWidget(details);
    m_dateCombo = FundsFormParts::NewListCombo("combo_date", "date_list", m_header);
    m_dateCombo->addItems(RecordPeriod::Names());
    m_dateCombo->setCurrentIndex(0);
    m_headerLayout->addWidget(m_dateCombo);
    pageLayout->addWidget(m_header);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget follows the viewport's size, so the 747 x 480 given below is only a
    // starting size. Vertical scrolling is left to the table, which shows its own bar when needed.
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(QStringLiteral("scrollArea_1"));
    inner->resize(747, 480);
    auto* grid = new QGridLayout(inner);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* padding = new QVBoxLayout;
    padding->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* paddingLabel = new QLabel(inner);
    paddingLabel->setObjectName(QStringLiteral("label_padding"));
    padding->addWidget(paddingLabel);
    padding->addStretch();
    grid->addLayout(padding, 0, 0);

    m_table = new CTradeTableView(inner);
    m_table->setObjectName(QStringLiteral("data_table"));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table's size hint follows its contents instead of a fixed default.
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setDropIndicatorShown(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setShowGrid(false);
    m_table->setSortingEnabled(true);
    m_table->setWordWrap(false);
    QHeaderView* header = m_table->horizontalHeader();
    header->setVisible(true);
    header->setCascadingSectionResizes(true);
    header->setHighlightSections(true);
    header->setMinimumSectionSize(50);
    // The last column keeps its given width like the others and does not grow to fill the row.
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->setVisible(false);
    grid->addWidget(m_table, 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    scroll->setWidget(inner);
    pageLayout->addWidget(scroll, 1);

    // The model starts with its six columns and no rows, so setColumns() can store headings before
    // data arrives.
    m_Model = new QStandardItemModel(0, 6, this);
    // A direct child of the page and in no layout, so that it can lie over the table. It starts
    // visible because the model starts empty; resizeEvent() gives it its position.
    m_EmptyButton = new QToolButton(this);
    m_EmptyButton->setObjectName(QStringLiteral("empty_button"));
    m_EmptyButton->setText(QStringLiteral("暂无明细"));
    m_EmptyButton->show();
    m_EmptyButton->raise();
}

// The new pair goes to the right of what the header already holds. "全部" is the first entry and so
// the current one: index 0 means no filtering, and the caller appends its own choices after it.
QComboBox* FundRecordPage::addFilterCombo(const char* labelName, const QString& label, const char* comboName)
{
    auto* caption = new QLabel(label, m_header);
    caption->setObjectName(QLatin1String(labelName));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setIndent(5);
    m_headerLayout->addWidget(caption);
    QComboBox* combo = FundsFormParts::NewListCombo(comboName, "combo_list", m_header);
    combo->addItem(QStringLiteral("全部"));
    m_headerLayout->addWidget(combo);
    return combo;
}

// The stretch takes the spare width and keeps the controls packed to the left. A combo added after
// this call would land to the right of the button and the stretch.
void FundRecordPage::finishHeader()
{
    m_queryButton = new QPushButton(m_header);
    m_queryButton->setObjectName(QStringLiteral("button_query"));
    m_queryButton->setStyleSheet(QString());
    m_headerLayout->addWidget(m_queryButton);
    m_headerLayout->addStretch();
}

// The two lists are applied independently, and a shorter one leaves the remaining columns as they
// are. A caption beyond the model's six columns is refused by setHeaderData().
void FundRecordPage::setColumns(const QStringList& captions, const QList<int>& widths)
{
    for (int column = 0; column < captions.size(); ++column)
        m_Model->setHeaderData(column, Qt::Horizontal, captions.at(column), Qt::DisplayRole);
    // The table needs its model by now: a header view ignores a width for a section it does not
    // have.
    for (int column = 0; column < widths.size(); ++column)
        m_table->setColumnWidth(column, widths.at(column));
}

// The model's signals are not connected to this here, so call it after filling or clearing the
// rows.
void FundRecordPage::updateEmptyButton()
{
    m_EmptyButton->setVisible(m_Model->rowCount() == 0);
    m_EmptyButton->raise();
    placeEmptyButton();
}

void FundRecordPage::SetClock(RecordPeriod::Clock clock)
{
    // An empty clock falls back to the system clock, because today() calls m_clock without
    // checking it.
    m_clock = clock ? std::move(clock) : RecordPeriod::SystemClock();
}

QDate FundRecordPage::today() const
{
    return m_clock();
}

// Depends on sender(), which is set only while a slot runs in response to a signal. If query 7 is
// followed by query 8, the answer to 7 compares 7 with 8 and yields false, so late rows cannot
// overwrite newer ones.
bool FundRecordPage::answersLatestQuery() const
{
    return CHttpRequest::AnsweredReqID(sender(), m_latestQuery) == m_latestQuery;
}

bool FundRecordPage::acceptedReply(int errorCode, const std::string& errorMsg, const CHttpResponse* reply)
{
    return RecordReplyAccepted(this, m_caption, errorCode, errorMsg, reply, QStringLiteral("fund_record_failure"));
}

// The layouts move the other children; the floating button has to be centred again here.
void FundRecordPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEmptyButton();
}

// Centres the button in the area below the header. With a page of 747 x 500, a header 40 high and
// a button of 100 x 30, x is (747 - 100) / 2 = 323 and y is (500 - 30 + 40) / 2 = 255, which
// leaves 215 above and below it.
void FundRecordPage::placeEmptyButton()
{
    const int headerHeight = m_header->height();
    const int x = (width() - m_EmptyButton->width()) / 2;
    const int y = (height() - m_EmptyButton->height() + headerHeight) / 2;
    // On a page too small for the button, it sticks to the left edge and to the lower edge of the
    // header instead of getting negative coordinates.
    m_EmptyButton->move(qMax(x, 0), y < 0 ? headerHeight : y);
}
