#pragma once

#include <QPoint>

#include <optional>

// Follows the cursor's travel since the press, so a window moves exactly as far as
// the mouse did wherever it started and whatever moved it meanwhile. A threshold
// keeps a plain click from nudging the window.
class CWindowDrag
{
public:
    explicit CWindowDrag(int threshold = 0) : m_threshold(threshold) {}

    void Press(const QPoint& globalPos, const QPoint& windowPos)
    {
        m_pressed = true;
        m_moving = false;
        m_pressGlobal = globalPos;
        m_windowAtPress = windowPos;
    }

    // Where the window belongs with the cursor at globalPos; nothing while no drag
    // runs or the cursor has not yet travelled past the threshold.
    std::optional<QPoint> Move(const QPoint& globalPos)
    {
        if (!m_pressed)
            return std::nullopt;
        const QPoint travel = globalPos - m_pressGlobal;
        if (!m_moving && travel.manhattanLength() <= m_threshold)
            return std::nullopt;
        m_moving = true;
        return m_windowAtPress + travel;
    }

    void Release()
    {
        m_pressed = false;
        m_moving = false;
    }

    bool IsDragging() const { return m_pressed; }

private:
    int m_threshold;
    bool m_pressed = false;
    bool m_moving = false;
    QPoint m_pressGlobal;
    QPoint m_windowAtPress;
};
