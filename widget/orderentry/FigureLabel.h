#pragma once

#include "kestwidget_export.h"

#include <QLabel>

// A label of fixed width for a figure: a text wider than the label is drawn from its start
// with an ellipsis at the end (its sign and leading digits stay), and its tooltip shows it
// whole. text() keeps the whole figure for whoever reads it back.
class KESTWIDGET_EXPORT FigureLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FigureLabel(QWidget* parent = nullptr);

    // Whether the text is shown shortened.
    bool IsElided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int Room() const;
};
