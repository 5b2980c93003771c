/*
 * Builds a popup with four captions over four dates and paints a progress track with dots. The
 * labels live in a grid on an inner form, while the track is painted on the popup itself from
 * fixed pixel tables, so a change of the form's size or margins means new numbers there. SetStep
 * fills the texts; SetCurrentStep stores the step, recolours the labels and schedules the paint
 * that reads it. Steps count from 1 for callers and from 0 in the arrays.
 */
#include "IpoStatusWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kDone(QStringLiteral("#3C58BC"));
const QColor kToDo(QStringLiteral("#1D2A59"));
// Left edges of the dots, in the popup's own coordinates.
constexpr int kDotX[IpoStatusWidget::kSteps] = {11, 130, 240, 350};
constexpr int kDotTop = 92;
constexpr int kDotSize = 6;
// The middle of the dots: top 92 plus half of their size of 6.
constexpr int kLineY = 95;
// Just right of the first dot, which covers 11 to 16.
constexpr int kLineStart = 18;
// Where the done line ends for steps 1 … 4: about half-way to the next dot.
constexpr int kDoneEnd[IpoStatusWidget::kSteps] = {72, 192, 302, 350};

const Qt::Alignment kCaptionAlign[IpoStatusWidget::kSteps] = {
    Qt::AlignLeft | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignBottom,
    Qt::AlignRight | Qt::AlignBottom};
const Qt::Alignment kDateAlign[IpoStatusWidget::kSteps] = {
    Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignTop,
    Qt::AlignRight | Qt::AlignTop};

bool IsStep(int step)
{
    return step >= 1 && step <= IpoStatusWidget::kSteps;
}

// Draws one colour's share of the track: the line between two x positions, then the dots firstDot
// to lastDot, both included and counted from 0.
void DrawPart(QPainter& painter, const QColor& colour, int lineFrom, int lineTo, int firstDot, int lastDot)
{
    painter.setPen(QPen(colour, 2, Qt::SolidLine));
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    if (lineFrom <= lineTo)
        painter.drawLine(lineFrom, kLineY, lineTo, kLineY);
    for (int dot = firstDot; dot <= lastDot; ++dot)
        painter.drawEllipse(QRect(kDotX[dot], kDotTop, kDotSize, kDotSize));
}

} // namespace

IpoStatusWidget::IpoStatusWidget(QWidget* parent) : BasePopupWnd(parent, true), m_form(new QWidget(this))
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setTitleWnd(QStringLiteral("中签进度"));

    if (m_form->objectName().isEmpty())
        m_form->setObjectName(QStringLiteral("IpoStatusWidget"));
    m_form->setFixedSize(370, 175);
    m_form->setStyleSheet(QString());
    auto* column = new QVBoxLayout(m_form);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* status = new QWidget(m_form);
    status->setObjectName(QStringLiteral("widget_status"));
    auto* grid = new QGridLayout(status);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(5);
    grid->setContentsMargins(10, 20, 10, 0);
    for (int i = 0; i < kSteps; ++i) {
        m_captions[i] = new QLabel(QStringLiteral("--"), status);
        m_captions[i]->setObjectName(QStringLiteral("label_step%1").arg(i + 1));
        m_captions[i]->setTextFormat(Qt::PlainText);
        grid->addWidget(m_captions[i], 0, i, kCaptionAlign[i]);
        m_dates[i] = new QLabel(QStringLiteral("--"), status);
        m_dates[i]->setObjectName(QStringLiteral("label_step%1_date").arg(i + 1));
        m_dates[i]->setTextFormat(Qt::PlainText);
        grid->addWidget(m_dates[i], 1, i, kDateAlign[i]);
    }
    column->addWidget(status);
    addMidWidget(m_form);
    setBtnText({QStringLiteral("确定")});
    // Gives the labels the colours of the initial step; it must follow the loop above, since it
    // styles every label.
    SetCurrentStep(m_currentStep);
}

void IpoStatusWidget::SetStep(int step, const QString& caption, const QString& date)
{
    // Keeps step - 1 inside both arrays.
    if (!IsStep(step))
        return;
    m_captions[step - 1]->setText(caption);
    m_dates[step - 1]->setText(date);
}

void IpoStatusWidget::SetCurrentStep(int step)
{
    // Stored even when out of range: paintEvent then finds no valid step and leaves the track out,
    // while the label colours stay.
    m_currentStep = step;
    // Styles change here, never while painting: a style change schedules another paint.
    if (IsStep(step)) {
        for (int i = 0; i < kSteps; ++i) {
            // The current step counts as reached: for step 2, labels 0 and 1 turn bright and 2 and
            // 3 stay grey.
            const bool reached = i < step;
            m_captions[i]->setStyleSheet(reached ? QStringLiteral("color:#FEFEFE") : QStringLiteral("color:#61676B"));
            m_dates[i]->setStyleSheet(reached ? QStringLiteral("color:#F7FBFF") : QStringLiteral("color:#61676B"));
        }
    }
    update();
}

void IpoStatusWidget::paintEvent(QPaintEvent* event)
{
    // The base class paints first, otherwise its drawing could cover the track.
    BasePopupWnd::paintEvent(event);
    if (!IsStep(m_currentStep))
        return;
    QPainter painter(this);
    // Traced for step 2: done is 1, the open part runs from 193 to 350 with dots 2 and 3, and the
    // done part from 18 to 192 with dots 0 and 1. At step 4 there is no open part.
    const int done = m_currentStep - 1;
    // The done part last, so that its end stays where the table puts it.
    if (m_currentStep < kSteps)
        DrawPart(painter, kToDo, kDoneEnd[done] + 1, kDotX[kSteps - 1], done + 1, kSteps - 1);
    DrawPart(painter, kDone, kLineStart, kDoneEnd[done], 0, done);
}
