/*
 * Builds a side-bar row and keeps it current through its setters. setPrice compares the new text
 * with the one on the label, recolours the figures and may start a flash, which m_flashTimer ends
 * through restoreStyle; m_color holds the text colour needed then. The pre-market and after-hours
 * line follows the global trading phase, read in updateDishState. Properties used by the style
 * sheet take effect only after an unpolish and polish.
 */
#include "MarketBarItemButton.h"

#include "CGlobalVar.h"
#include "KestConfig.h"
#include "MarketTables.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The format is fixed to plain text, so that characters such as "<" in a name appear as they are;
// by default QLabel guesses whether a text is rich.
QLabel* MakeLabel(const char* objectName, Qt::Alignment alignment, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The application style sheet owns the labels' palettes, so a colour goes in as a rule of
// the label's own; it changes only when the colour does, not with every price.
void SetTextColor(QLabel* label, const QColor& color)
{
    // name() gives #rrggbb without alpha, so pure red becomes "color:#ff0000;".
    const QString sheet = QStringLiteral("color:%1;").arg(color.name());
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

} // namespace

MarketBarPriceArea::MarketBarPriceArea(QWidget* parent)
    : QWidget(parent)
{
}

// An invalid colour ends the flash. Setting the colour already held causes no repaint, so a second
// move in the same direction only prolongs the flash.
void MarketBarPriceArea::setFlashColor(const QColor& color)
{
    if (color == m_flashColor)
        return;
    m_flashColor = color;
    update();
}

void MarketBarPriceArea::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A QWidget subclass with its own paintEvent gets its style sheet background only by drawing
    // this primitive. It comes first, so that the gradient lies over it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_flashColor.isValid())
        return;
    QColor left = m_flashColor;
    left.setAlpha(0);
    QColor right = m_flashColor;
    right.setAlpha(MarketBarItemButton::kFlashAlpha);
    // The alpha rises from 0 at the left edge to kFlashAlpha at the right, about 50 halfway, so
    // the colour is strongest at the outer end of the row.
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    painter.fillRect(rect(), gradient);
}

MarketBarItemButton::MarketBarItemButton(const instrument_key& key, Market::EMarketType type, QWidget* parent)
    : QPushButton(parent)
    , m_key(key)
    , m_type(type)
{
    // The form comes first: the rest of the constructor already shows and hides its labels.
    BuildForm();
    m_delayMark->hide();
    setObjectName(QStringLiteral("item_button"));
    setCheckable(true);
    setChecked(false);
    m_flashTimer = new QTimer(this);
    m_flashTimer->setSingleShot(true);

    // Only US instruments have a pre-market and after-hours line; an exchange the market
    // table does not know keeps the line as built.
    const QString exchange = m_key.exchange.toUpper();
    if (ExchangeToMarket.contains(exchange)) {
        if (ExchangeToMarket.value(exchange) == QLatin1String("US")) {
            updateDishState();
        } else {
            // The flag makes later updateDishState calls return at once, so a phase change cannot
            // bring the line back on this row.
            m_phaseLineHidden = true;
            ShowPhaseLabels(false);
        }
    }
    connect(m_flashTimer, &QTimer::timeout, this, &MarketBarItemButton::restoreStyle);
}

MarketBarItemButton::~MarketBarItemButton() = default;

void MarketBarItemButton::BuildForm()
{
    // Name and code on the left, price over change on the right: a side bar is too narrow
    // for a name beside both figures. The US pre/post line runs under both, across the row.
    auto* rows = new QVBoxLayout(this);
    rows->setObjectName(QStringLiteral("verticalLayout_3"));
    rows->setSpacing(0);
    rows->setContentsMargins(3, 3, 3, 3);

    auto* outer = new QHBoxLayout;
    outer->setObjectName(QStringLiteral("horizontalLayout_3"));
    outer->setSpacing(3);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout"));
    left->setSpacing(3);
    m_name = MakeLabel("label_name", Qt::AlignLeft | Qt::AlignTop, QStringLiteral("--"), this);
    m_name->setMargin(0);
    m_name->setIndent(5);
    // Ignoring the size hint lets the label take whatever width is left. With the hint in force a
    // long name would ask for a wider row instead of being elided.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's own resize and font changes drive the elision, and the button sees them only
    // through this filter.
    m_name->installEventFilter(this);
    left->addWidget(m_name);

    m_bottomLeft = new QHBoxLayout;
    m_bottomLeft->setObjectName(QStringLiteral("left_bottomHLayout"));
    m_bottomLeft->setSpacing(0);
    m_bottomLeft->setContentsMargins(0, 0, 0, 0);
    m_delayMark = MakeLabel("label_delay", Qt::AlignLeft | Qt::AlignVCenter, QString(), this);
    m_code = MakeLabel("label_code", Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("--"), this);
    m_code->setLineWidth(0);
    m_code->setMargin(0);
    m_code->setIndent(5);
    m_bottomLeft->addWidget(m_delayMark);
    m_bottomLeft->addWidget(m_code);
    m_bottomLeft->addStretch(1);
    left->addLayout(m_bottomLeft);
    outer->addLayout(left, 1);

    // The price and change labels are children of this area, so they are drawn on top of its
    // gradient.
    m_priceArea = new MarketBarPriceArea(this);
    m_priceArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_priceArea->setObjectName(QStringLiteral("stateWidget"));
    auto* right = new QVBoxLayout(m_priceArea);
    right->setObjectName(QStringLiteral("verticalLayout_2"));
    right->setSpacing(0);
    right->setContentsMargins(0, 0, 0, 0);

    auto* upper = new QHBoxLayout;
    upper->setObjectName(QStringLiteral("horizontalLayout"));
    upper->setSpacing(2);
    m_price = MakeLabel("label_price", Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("--"), m_priceArea);
    m_price->setIndent(5);
    m_change = MakeLabel("label_change", Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("--"), m_priceArea);
    m_change->setMargin(0);
    m_change->setIndent(5);
    upper->addWidget(m_price);
    right->addLayout(upper);
    right->addWidget(m_change);
    outer->addWidget(m_priceArea);
    rows->addLayout(outer, 1);

    auto* lower = new QHBoxLayout;
    lower->setObjectName(QStringLiteral("horizontalLayout_2"));
    lower->setSpacing(4);
    lower->setContentsMargins(0, 0, 0, 0);
    m_dishPrice = MakeLabel("label_Dishprice", Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("--"), this);
    m_dishPrice->setIndent(5);
    m_dishChange = MakeLabel("label_Dishchange", Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("-- --"), this);
    m_dishChange->setMargin(0);
    m_dishChange->setIndent(5);
    m_dishState = MakeLabel("label_Dishstate", Qt::AlignCenter, QString(), this);
    lower->addStretch(1);
    lower->addWidget(m_dishPrice);
    lower->addWidget(m_dishChange);
    lower->addWidget(m_dishState);
    rows->addLayout(lower);
}

void MarketBarItemButton::setName(const QString& name)
{
    m_fullName = name;
    ElideName();
}

void MarketBarItemButton::ElideName()
{
    // Null means that no name was set yet, so the "--" placeholder survives resizes.
    if (m_fullName.isNull())
        return;
    // The text starts after the indent and keeps a gap before the price beside it.
    const int room = m_name->contentsRect().width() - qMax(0, m_name->indent()) - kNameGap;
    // A contents width of 100 with indent 5 and gap 6 leaves 89 pixels. The lower bound of 0
    // covers a label narrower than indent and gap together.
    m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, qMax(0, room), Qt::TextShowMnemonic));
    // Only a shortened name gets a tool tip; the empty string removes one left from a narrower
    // width.
    m_name->setToolTip(m_name->text() == m_fullName ? QString() : m_fullName);
}

bool MarketBarItemButton::eventFilter(QObject* watched, QEvent* event)
{
    // A name set before the row had its width, or before the style sheet gave the label its
    // font (rows of a tab not shown yet), is cut again to what it got.
    if (watched == m_name
        && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange
            || event->type() == QEvent::StyleChange))
        ElideName();
    // The filter only watches: the event is passed on and still reaches the label.
    return QPushButton::eventFilter(watched, event);
}

void MarketBarItemButton::setCode(const QString& code)
{
    m_code->setText(code);
}

void MarketBarItemButton::setDelay(bool delay)
{
    m_delay = delay;
    // The gap before the mark is the first item of the layout, present exactly once.
    if (m_bottomLeft->count() > 0 && m_bottomLeft->itemAt(0)->spacerItem()) {
        // takeAt removes the item from the layout and hands its ownership to the caller, so it
        // must be deleted here.
        delete m_bottomLeft->takeAt(0);
    }
    // A spacer goes in even at width 0, so that the next call finds one to replace and gaps never
    // add up.
    m_bottomLeft->insertSpacing(0, delay ? 3 : 0);
    m_delayMark->setVisible(delay);
}

// The first price after "--" only sets the colour. An equal text recolours if the colour differs,
// and a different text flashes only if its number moved: "101.5" to "101.2" flashes the fall
// colour, "10.0" to "10.00" does not flash.
void MarketBarItemButton::setPrice(const QString& price, const QColor& color)
{
    const QString shown = m_price->text();
    if (shown == QLatin1String("--")) {
        ApplyTextColor(color);
    } else if (shown == price) {
        if (color != m_color)
            ApplyTextColor(color);
    } else {
        const float before = shown.toFloat();
        const float after = price.toFloat();
        if (after < before || after > before) {
            // The flash colour tells the direction against the previous price, whereas the text
            // colour is the caller's choice; the two may differ.
            const KestConfig* config = KestConfig::getInstance();
            m_priceArea->setFlashColor(config->getColor(after < before ? COLOR_DOWN : COLOR_UP));
            // Starting a running timer restarts it, so the flash lasts a full kFlashMs from the
            // latest move.
            m_flashTimer->start(kFlashMs);
        }
        ApplyTextColor(color);
    }
    m_price->setText(price);
    // Stored last, because the branch for an equal text compares the new colour with the old one.
    // restoreStyle applies it again later.
    m_color = color;
}

// The colour is not used: ApplyTextColor colours this label together with the price. "1.5%" and
// "0.30" are joined as "1.5%   0.30".
void MarketBarItemButton::setChange(const QString& change, const QString& percent, const QColor& color)
{
    Q_UNUSED(color);
    m_change->setText(percent + QLatin1String("   ") + change);
}

// The argument serves only to detect a change; the phase displayed is the global one. A new row
// starts at BIDDING_NONE, so passing that value first does nothing.
void MarketBarItemButton::setDishState(int phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    updateDishState();
}

void MarketBarItemButton::updateDishState()
{
    if (m_phaseLineHidden)
        return;
    const EBidding phase = CGlobalVar::GetInstance()->getFieldDishState();
    if (phase != BIDDING_PRE_MARKET && phase != BIDDING_AFTER_HOURS) {
        ShowPhaseLabels(false);
        return;
    }
    // The phase is stored as a string property for style sheet selectors, and the polish below
    // makes them match again.
    m_dishState->setProperty("state", QString::number(int(phase)));
    m_dishState->style()->unpolish(m_dishState);
    m_dishState->style()->polish(m_dishState);
    ShowPhaseLabels(true);
}

// Text and colour are set even while the line is hidden, so they are up to date when the phase
// brings it into view.
void MarketBarItemButton::setDishPrice(const QString& price, const QColor& color)
{
    m_dishPrice->setText(price);
    SetTextColor(m_dishPrice, color);
}

void MarketBarItemButton::setDishChange(const QString& change, const QString& percent, const QColor& color)
{
    m_dishChange->setText(percent + QLatin1String("   ") + change);
    SetTextColor(m_dishChange, color);
}

void MarketBarItemButton::restoreStyle()
{
    m_priceArea->setFlashColor(QColor());
    ApplyTextColor(m_color);
}

void MarketBarItemButton::ApplyTextColor(const QColor& color)
{
    // An invalid colour, such as m_color before the first price, leaves the labels as they are.
    if (!color.isValid())
        return;
    SetTextColor(m_price, color);
    SetTextColor(m_change, color);
}

// An unset property reads as false, so hiding the line on a new row skips the polish. The row is
// restyled only when the line really appears or disappears.
void MarketBarItemButton::ShowPhaseLabels(bool show)
{
    m_dishPrice->setVisible(show);
    m_dishChange->setVisible(show);
    m_dishState->setVisible(show);
    // The style sheet gives a row with the pre/post line the height of three lines.
    if (property("phaseLine").toBool() == show)
        return;
    setProperty("phaseLine", show);
    style()->unpolish(this);
    style()->polish(this);
}
