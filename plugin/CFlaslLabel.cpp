/*
 * Draws a text twice, once in the normal colour and once in the highlight colour clipped to a
 * narrow band. A timer moves the band by raising m_index, and paintEvent turns the index into a
 * position. SetText resets the index and runs the timer only while there is a text.
 */
#include "CFlaslLabel.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTickMs = 300;
// One full-width character sets the highlight's step.
constexpr QChar kStepCharacter(0x5BC6); // 密

} // namespace

CFlaslLabel::CFlaslLabel(QWidget* parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CFlaslLabel::updateIndex);
}

void CFlaslLabel::SetText(const QString& text)
{
    m_text = text;
    m_index = 0;
    // At least 1, because with a step of 0 the wrap test in updateIndex would never succeed.
    m_stepWidth = std::max(1, fontMetrics().horizontalAdvance(kStepCharacter));
    m_timer->stop();
    if (!m_text.isEmpty())
        m_timer->start();
    update();
}

void CFlaslLabel::SetSize(int width, int height)
{
    setMinimumWidth(width);
    setMinimumHeight(height);
}

void CFlaslLabel::updateIndex()
{
    // This only schedules the repaint, so the paint sees the index as changed below.
    update();
    ++m_index;
    // With a width of 100 and a step of 16, index 6 (96) stays and index 7 (112) wraps to 0.
    if (width() < m_stepWidth * m_index)
        m_index = 0;
}

void CFlaslLabel::paintEvent(QPaintEvent* event)
{
    if (m_text.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, flags, m_text);

    // The highlight: the same text, brighter, seen through a band at the index.
    const QRect band(area.left() + m_index * m_stepWidth, area.top(), m_stepWidth, area.height());
    painter.setClipRect(band);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawText(area, flags, m_text);
}
