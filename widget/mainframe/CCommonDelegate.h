#pragma once

#include "kestwidget_export.h"

#include <QStyledItemDelegate>

#include <memory>

class QPushButton;
class QStyleOptionButton;

// Paints every cell as a styled push button: a hidden template button whose object name
// and dynamic properties select its style-sheet rules, with the text in the colour of the
// cell's colour role (role 27) in the current colour mode.
class KESTWIDGET_EXPORT CCommonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CCommonDelegate(QObject* parent = nullptr);
    ~CCommonDelegate() override;

    // Object name of the template button.
    void SetObjectName(const QString& name);
    // A dynamic property of the template button (the tables set "systemMode" to "WIN");
    // the button's rules are matched again.
    void SetProperty(const QString& name, const QString& value);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cell's text as the template button writes it (its font), with a margin of
    // kTextMargin on each side.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width of a text in the template button's font.
    int TextWidth(const QString& text) const;

    static constexpr int kTextMargin = 2;

protected:
    // A button option for the cell: the view's state, read-only, never focused.
    static QStyleOptionButton ButtonOption(const QStyleOptionViewItem& option, const QString& text);
    // Draws the option through the template button, its text in the colour of the role.
    void DrawButton(QPainter* painter, const QStyleOptionButton& option, int colorRole) const;

    QPushButton* TemplateButton() const;

private:
    std::unique_ptr<QPushButton> m_pButton;
    // The colour the template button's own sheet names: setting a sheet re-polishes.
    mutable QString m_buttonColor;
};
