/*
 * Paints table cells as push buttons without creating a widget per cell. One template button
 * supplies the name, properties, font and style sheet; each paint fills a fresh option with the
 * cell's rectangle and text and has the template's style draw it. State set on the template
 * therefore applies to every cell this delegate paints.
 */
#include "CCommonDelegate.h"

#include "KestConfig.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

CCommonDelegate::CCommonDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_pButton(std::make_unique<QPushButton>())
{
}

CCommonDelegate::~CCommonDelegate() = default;

void CCommonDelegate::SetObjectName(const QString& name)
{
    m_pButton->setObjectName(name);
    // Style-sheet rules are matched when a widget is polished, so without this pair the button
    // would keep the look of its former name.
    m_pButton->style()->unpolish(m_pButton.get());
    m_pButton->style()->polish(m_pButton.get());
}

void CCommonDelegate::SetProperty(const QString& name, const QString& value)
{
    m_pButton->setProperty(name.toUtf8().constData(), value);
    // A changed property doesn't by itself select new style rules either; polishing again does.
    m_pButton->style()->unpolish(m_pButton.get());
    m_pButton->style()->polish(m_pButton.get());
}

void CCommonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyleOptionButton button = ButtonOption(option, index.data(Qt::DisplayRole).toString());
    // A cell without a colour value converts to 0 and is drawn in colour role 0.
    DrawButton(painter, button, index.data(Qt::DisplayPropertyRole).toInt());
}

QSize CCommonDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The margin counts on both sides: a text 40 pixels wide asks for 40 plus twice kTextMargin.
    // The height is at least one line of the button's font.
    const int width = TextWidth(index.data(Qt::DisplayRole).toString()) + 2 * kTextMargin;
    return QSize(width, qMax(option.rect.height(), QFontMetrics(m_pButton->font()).height()));
}

int CCommonDelegate::TextWidth(const QString& text) const
{
    return QFontMetrics(m_pButton->font()).horizontalAdvance(text);
}

QStyleOptionButton CCommonDelegate::ButtonOption(const QStyleOptionViewItem& option, const QString& text)
{
    QStyleOptionButton button;
    // Dropping the focus state keeps the style from drawing a focused button; the other states,
    // such as hover, pass through.
    button.state = (option.state & ~QStyle::State_HasFocus) | QStyle::State_ReadOnly;
    button.direction = option.direction;
    button.rect = option.rect;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.text = text;
    return button;
}

void CCommonDelegate::DrawButton(QPainter* painter, const QStyleOptionButton& option, int colorRole) const
{
    const QString color = KestConfig::getInstance()->getColor(static_cast<ColorType>(colorRole)).name();
    // Setting a sheet makes Qt parse and polish again, so it is done only when the colour differs
    // from the last one drawn. Neighbouring cells of one colour share the sheet.
    if (color != m_buttonColor) {
        m_buttonColor = color;
        m_pButton->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(color));
    }
    // The button's own style: with its sheet it is a style-sheet style even when the
    // application has none, so the colour always applies.
    m_pButton->style()->drawControl(QStyle::CE_PushButton, &option, painter, m_pButton.get());
}

// The delegate keeps ownership, so callers must not delete the button. A sheet they set on it is
// replaced at the next change of colour.
QPushButton* CCommonDelegate::TemplateButton() const
{
    return m_pButton.get();
}
