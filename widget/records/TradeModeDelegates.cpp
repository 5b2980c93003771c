/*
 * Paints the cells of the record tables, with one paint method per table kind. Each paint saves
 * the painter through PainterScope, takes the cell's text from BeginCell and then chooses by
 * column what to draw: a badge, a sprite button, coloured text or nothing. Badge and special text
 * columns are counted from the left and button columns from the right through Columns(), so the
 * count given to the constructor has to match the model's. In a button column a text such as "1"
 * or "N" is a state code that selects the sprite or disables it.
 */
#include "TradeModeDelegates.h"

#include "CStyleConfig.h"
#include "TradeDefinitions.h"

#include <QPainter>

namespace {

// Keeps the view's painter as it was given.
class PainterScope
{
public:
    // Save and restore pair up on the painter's own stack, so a paint method may change pen or
    // font and return from any branch without carrying that into the next cell.
    explicit PainterScope(QPainter* painter) : m_painter(painter) { m_painter->save(); }
    ~PainterScope() { m_painter->restore(); }
    // A copy would restore twice for one save.
    PainterScope(const PainterScope&) = delete;
    PainterScope& operator=(const PainterScope&) = delete;

private:
    QPainter* m_painter;
};

const QColor kRemainingDaysColor(QStringLiteral("#E73C4F"));
const QColor kAllottedColor(QStringLiteral("#FFCE00"));
// An operation that is not offered: the colour of the inactive tabs.
const QColor kClosedOperationColor(QStringLiteral("#A2A3A3"));

// No link or no number: a row in no pair.
constexpr int kUnlinked = 2;

} // namespace

NewSharesdelegateData::NewSharesdelegateData(int columns, QObject* parent) : CBaseRecordDelegate(columns, parent) {}

void NewSharesdelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PainterScope scope(painter);
    const QString text = BeginCell(painter, option, index);
    const int column = index.column();
    // The operation column returns here whatever its text is, so an unknown code is not printed as
    // text.
    if (column == Columns() - 2) {
        if (text == QLatin1String("1"))
            DrawSprite(painter, option, CStyleConfig::GetInstance()->IconSubscribe(), kButtonHeight, false);
        else if (text == QString::fromUtf8(kApplied))
            DrawCellText(painter, option, index, text, kClosedOperationColor);
        return;
    }
    // With "05-20(剩余3)" the mark is at 7 and the size is 10: first is "05-20(剩余", days is "3" and
    // last is ")". The test mark + 2 < size asks for at least one character between the mark and
    // the final one; otherwise the text is drawn in one piece below.
    const int mark = text.indexOf(QStringLiteral("余"));
    // The closing date with its remaining days: "…(剩余" white, the days red, ")" white.
    if (column == 5 && mark >= 0 && mark + 2 < text.size()) {
        const QString first = text.left(mark + 1);
        const QString days = text.mid(mark + 1, text.size() - mark - 2);
        const QString last = text.right(1);
        const QFontMetrics metrics(painter->font());
        // The three pieces are all drawn centred, so moving the left edge of the rectangle by d
        // moves a piece right by d / 2. With ra 60, rr 24 and rb 10 the days get an edge moved by
        // 94 and sit 47 right of the centre, and the last piece gets 60 + 36 + 10 + 10 = 116 and
        // sits 58 right of it.
        const int ra = metrics.boundingRect(first).right();
        const int rr = metrics.boundingRect(QStringLiteral("剩余")).right();
        const int rb = metrics.boundingRect(days).right();
        const QRect cell = option.rect;
        DrawText(painter, cell, first, Qt::AlignCenter, TextColor());
        DrawText(painter, cell.adjusted(ra + rr + 10, 0, 0, 0), days, Qt::AlignCenter, kRemainingDaysColor);
        DrawText(painter, cell.adjusted(ra + rr * 3 / 2 + rb + 10, 0, 0, 0), last, Qt::AlignCenter, TextColor());
        return;
    }
    DrawCellText(painter, option, index, text, TextColor());
}

RecordModedelegateData::RecordModedelegateData(int columns, QObject* parent) : CBaseRecordDelegate(columns, parent) {}

void RecordModedelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    PainterScope scope(painter);
    const QString text = BeginCell(painter, option, index);
    const int column = index.column();
    const CStyleConfig* style = CStyleConfig::GetInstance();
    if (column == Columns() - 3) {
        DrawSprite(painter, option, style->IconView(), kButtonHeight, text == QLatin1String("3"));
        return;
    }
    if (column == Columns() - 2) {
        DrawSprite(painter, option, style->IconRevoke(), kButtonHeight, text == QLatin1String("N"));
        return;
    }
    // The last column gets nothing beyond what BeginCell does; its text is ignored.
    if (column == Columns() - 1)
        return;
    // The test is for the beginning of the text: "未中签" contains the same two characters but does
    // not start with them, so it keeps the normal colour.
    const bool allotted = column == 8 && text.startsWith(QStringLiteral("中签"));
    DrawCellText(painter, option, index, text, allotted ? kAllottedColor : TextColor());
}

RevokeModedelegateData::RevokeModedelegateData(int columns, QObject* parent) : CBaseRecordDelegate(columns, parent) {}

void RevokeModedelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    PainterScope scope(painter);
    // BeginCell is an argument here, so it has finished before DrawCellText starts, which is the
    // same order as in the other painters.
    DrawCellText(painter, option, index, BeginCell(painter, option, index), TextColor());
}

OrderModedelegateData::OrderModedelegateData(int columns, QObject* parent) : CBaseRecordDelegate(columns, parent) {}

void OrderModedelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    PainterScope scope(painter);
    const QString text = BeginCell(painter, option, index);
    if (index.column() == 0)
        DrawMarketBadge(painter, option.rect, text);
    else
        DrawCellText(painter, option, index, text, TextColor());
}

OrderModeSTdelegateData::OrderModeSTdelegateData(int columns, QObject* parent) : CBaseRecordDelegate(columns, parent)
{
}

void OrderModeSTdelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    PainterScope scope(painter);
    const QString text = BeginCell(painter, option, index);
    switch (index.column()) {
    case 0:
        DrawMarketBadge(painter, option.rect, text);
        break;
    case 1:
        DrawCfdBadge(painter, option.rect, text);
        break;
    default:
        DrawCellText(painter, option, index, text, TextColor());
    }
}

ModedelegateData::ModedelegateData(int columns, QObject* parent) : CBaseRecordDelegate(columns, parent) {}

void ModedelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PainterScope scope(painter);
    const QString text = BeginCell(painter, option, index);
    const int column = index.column();
    // Recall is enabled for "1" alone, so an empty or unknown state shows the disabled sprite. The
    // last column falls through all branches and gets no text.
    if (column == 0)
        DrawMarketBadge(painter, option.rect, text);
    else if (column == Columns() - 2)
        DrawSprite(painter, option, CStyleConfig::GetInstance()->IconRecall(), kRecallHeight,
                   text != QLatin1String("1"));
    else if (column != Columns() - 1)
        DrawCellText(painter, option, index, text, TextColor());
}

ModeSTdelegateData::ModeSTdelegateData(int columns, QObject* parent) : CBaseRecordDelegate(columns, parent) {}

void ModeSTdelegateData::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PainterScope scope(painter);
    const QString text = BeginCell(painter, option, index);
    const CStyleConfig* style = CStyleConfig::GetInstance();
    const QColor pen = style->TableFontColor();
    const QRect& cell = option.rect;
    const int column = index.column();
    if (column == 0) {
        const int comma = text.indexOf(QLatin1Char(','));
        const QString market = comma < 0 ? text : text.left(comma);
        bool isNumber = false;
        // "HK,0" gives the market "HK" and link 0. For "HK,x" toInt also returns 0, but isNumber
        // stays false; without that flag the row would be drawn as the start of a pair.
        const int link = comma < 0 ? kUnlinked : text.mid(comma + 1).toInt(&isNumber);
        const int left = cell.x() + kBadgeInset;
        const QRect badge = DrawPicture(painter, cell, GetContractIcon(market), left);
        if (!isNumber || link == kUnlinked)
            return;
        // When no picture was drawn the badge is null, and the connector takes its height from the
        // cell instead.
        const int middle = badge.isNull() ? cell.center().y() + 1 : badge.top() + badge.height() / 2;
        painter->setPen(style->AssociatedOrderLine());
        // The badge starts at x + 12, so this stub runs from x + 5 to x + 11, just before it, and
        // the vertical part below stands at x + 5. A number other than 0, 1 and 2 gets the stub
        // without a vertical part.
        painter->drawLine(left - 7, middle, left - 1, middle);
        // 0 starts a pair and reaches down to its partner, 1 ends it and reaches up.
        if (link == 0)
            painter->drawLine(left - 7, middle, left - 7, cell.bottom());
        else if (link == 1)
            painter->drawLine(left - 7, middle, left - 7, cell.top());
        return;
    }
    if (column == 1) {
        DrawCfdBadge(painter, cell, text);
        return;
    }
    if (column == Columns() - 2) {
        DrawSprite(painter, option, style->IconRecall(), kRecallHeight, text != QLatin1String("1"));
        return;
    }
    const int alignment = AlignmentOf(index);
    if (column == 5) {
        const int comma = text.indexOf(QLatin1Char(','));
        const QString price = comma < 0 ? text : text.left(comma);
        const QString trigger = comma < 0 ? QString() : text.mid(comma + 1);
        if (!trigger.isEmpty()) {
            // A cell 40 high gives lines of 15: the price from 5 to 20, the trigger from 20 to 35,
            // and 5 pixels are left at the bottom. A text such as "12.5," has an empty trigger and
            // stays on one line.
            const int lineHeight = cell.height() / 2 - 5;
            const QRect upper(cell.left(), cell.top() + 5, cell.width(), lineHeight);
            const QRect lower(cell.left(), upper.top() + upper.height(), cell.width(), lineHeight);
            DrawText(painter, upper, price, alignment, pen);
            // The price is drawn before the font shrinks; PainterScope brings the old font back
            // for the next cell.
            QFont small = painter->font();
            small.setPixelSize(9);
            painter->setFont(small);
            DrawText(painter, lower, QStringLiteral("触发价：%1").arg(trigger), alignment, style->LossPriceFontColor());
            return;
        }
        DrawText(painter, cell, price, alignment, pen);
        return;
    }
    DrawText(painter, cell, text, alignment, pen);
}
