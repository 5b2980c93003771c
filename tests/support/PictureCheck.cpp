/*
 * Gives tests checks on rendered pictures and on live widgets, with failures that state what was
 * found. The picture checks count or compare pixels, clipping an area to the image first. The
 * widget checks map a widget's rectangle into an ancestor and compare it with an allowed area, or
 * gather the texts of the visible widgets under a root and search them. The texts are read from
 * the widgets' properties and models, not from pixels, so a text that is clipped on screen still
 * counts.
 */
#include "PictureCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <cstdlib>

namespace KestTest {

namespace {

QString Describe(const QRect& r)
{
    return QStringLiteral("(%1, %2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Compares channel by channel and ignores alpha. The tolerance is inclusive: with 10, a red of 200
// matches 210 but not 211.
bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

void AddModelTexts(const QAbstractItemView* view, QStringList& texts)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    // Reads the top-level rows only, so the children in a tree model are not included. Rows
    // scrolled out of view are.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data(Qt::DisplayRole).toString();
    }
    // A header is an item view too and comes through here with its own model. It stops at this
    // point, so column titles are added only for views that are not headers.
    if (qobject_cast<const QHeaderView*>(view))
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void AddTexts(const QWidget* widget, QStringList& texts)
{
    // The first matching type decides, and a widget of another type adds nothing. Texts are taken
    // as set, so a button's "&Save" keeps its ampersand and must be searched for in that form.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        texts << label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        texts << button->text();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // A password shows as dots; the placeholder only while there is no text.
        if (edit->text().isEmpty())
            texts << edit->placeholderText();
        else if (edit->echoMode() == QLineEdit::Normal)
            texts << edit->text();
    }
    else if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        texts << rich->toPlainText();
    else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        texts << plain->toPlainText();
    else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    } else if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        // A menu's entries are actions, not child widgets, so they have to be read from the menu
        // itself.
        for (const QAction* action : menu->actions())
            if (action->isVisible())
                texts << action->text();
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        AddModelTexts(view, texts);
}

} // namespace

::testing::AssertionResult IsNotBlank(const QImage& image, int colours, double share)
{
    if (image.isNull())
        return ::testing::AssertionFailure() << "the picture is empty";
    // One known format makes each pixel a 32-bit QRgb, which the cast of the scan lines below
    // depends on. Alpha is part of that value, so the same colour with another alpha counts
    // separately.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    int most = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            most = std::max(most, ++counts[line[x]]);
    }
    // Computed in double so that the product of a large width and height cannot overflow an int.
    const double total = double(pixels.width()) * pixels.height();
    if (counts.size() < colours)
        return ::testing::AssertionFailure() << "the picture has " << counts.size() << " colours";
    // A share equal to the limit passes: with 0.5 and 100 by 100 pixels, 5000 of one colour are
    // accepted and 5001 are not.
    if (most > share * total)
        return ::testing::AssertionFailure() << "one colour covers " << most << " of " << total << " pixels";
    return ::testing::AssertionSuccess();
}

QRect RectIn(const QWidget* widget, const QWidget* ancestor)
{
    if (!widget || !ancestor)
        return QRect();
    if (widget == ancestor)
        return widget->rect();
    // mapTo needs a real ancestor of the widget. IsShownWithin checks that before it calls this;
    // other callers must see to it themselves.
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

::testing::AssertionResult IsShownWithin(const QWidget* widget, const QWidget* ancestor, const QRect& area)
{
    if (!widget)
        return ::testing::AssertionFailure() << "no such widget";
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    if (!widget->isVisible())
        return ::testing::AssertionFailure() << name.toStdString() << " is hidden";
    // isAncestorOf is false for the widget itself, so the root is let through by the first
    // comparison.
    if (widget != ancestor && !ancestor->isAncestorOf(widget))
        return ::testing::AssertionFailure() << name.toStdString() << " is not inside the window";
    const QRect rect = RectIn(widget, ancestor);
    if (rect.isEmpty())
        return ::testing::AssertionFailure() << name.toStdString() << " is empty at " << Describe(rect).toStdString();
    // The whole rectangle must lie in the area, edges included; an overlap is not enough.
    if (!area.contains(rect))
        return ::testing::AssertionFailure() << name.toStdString() << " stands at " << Describe(rect).toStdString()
                                             << ", outside " << Describe(area).toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ChildShownWithin(const QWidget* root, const QString& name, const QRect& area)
{
    const auto* child = root->findChild<const QWidget*>(name);
    if (!child)
        return ::testing::AssertionFailure() << "no child named " << name.toStdString();
    return IsShownWithin(child, root, area);
}

QStringList ShownTexts(const QWidget* root)
{
    QStringList texts;
    if (!root || !root->isVisible())
        return texts;
    AddTexts(root, texts);
    for (const QWidget* child : root->findChildren<const QWidget*>()) {
        // isVisibleTo also leaves out a child whose parent below the root is hidden. Menus and
        // dialogs that are windows of their own are skipped, and their texts are read by passing
        // them as the root.
        if (child->isVisibleTo(root) && !child->isWindow())
            AddTexts(child, texts);
    }
    // Empty labels and menu separators add empty strings, which are no shown text.
    texts.removeAll(QString());
    return texts;
}

::testing::AssertionResult ShowsText(const QWidget* root, const QString& text, bool part)
{
    const QStringList texts = ShownTexts(root);
    for (const QString& shown : texts) {
        // With part set, the wanted text may stand anywhere inside a shown one; otherwise the two
        // must be equal, case included.
        if (part ? shown.contains(text) : shown == text)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" is not among the shown texts: \""
                                         << texts.join(QStringLiteral("\", \"")).toStdString() << "\"";
}

::testing::AssertionResult HasColourAt(const QImage& image, const QPoint& point, const QColor& colour, int tolerance)
{
    // Tested first because pixelColor has no valid result outside the image. An empty image fails
    // here as well, since its rectangle contains no point.
    if (!image.rect().contains(point))
        return ::testing::AssertionFailure() << "(" << point.x() << ", " << point.y() << ") is outside the picture";
    const QColor found = image.pixelColor(point);
    if (Near(found, colour, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << point.x() << ", " << point.y() << ") is "
                                         << found.name().toStdString() << ", not " << colour.name().toStdString();
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance)
{
    const QRect inside = area.intersected(image.rect());
    int count = 0;
    // bottom() and right() name the last row and column inside the rectangle, hence the inclusive
    // comparisons. Where the area misses the image, the loops do not run and the count is 0.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (Near(image.pixelColor(x, y), colour, tolerance))
                ++count;
        }
    }
    return count;
}

::testing::AssertionResult IsDark(const QImage& image, const QRect& area, double lightShare)
{
    const QRect inside = area.intersected(image.rect());
    // An empty area would pass as dark without a pixel looked at, and would make the division
    // below one by zero.
    if (inside.isEmpty())
        return ::testing::AssertionFailure() << "the area lies outside the picture";
    int light = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Lightness runs from 0 to 255 and is the mean of the largest and smallest channel:
            // (200, 180, 160) gives 180 and counts as light.
            if (image.pixelColor(x, y).lightness() > 160)
                ++light;
        }
    }
    // In an area of 100 by 50, 1250 light pixels make a share of 0.25. That fails a limit of 0.2
    // with "25%" in the message and passes a limit of 0.25.
    const double share = double(light) / (double(inside.width()) * inside.height());
    if (share > lightShare)
        return ::testing::AssertionFailure() << int(share * 100) << "% of the area is light";
    return ::testing::AssertionSuccess();
}

} // namespace KestTest
