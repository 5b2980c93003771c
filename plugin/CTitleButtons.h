#pragma once

#include "kestplugin_export.h"

#include <QWidget>

#include <map>

class QHBoxLayout;
class QPushButton;

// Which window buttons a title bar shows; combine with |.
enum EButtonFlags : int
{
    EButtonFlags_None = 0,
    EButtonFlags_Min = 1,
    EButtonFlags_Max = 2,
    EButtonFlags_Close = 4,
    EButtonFlags_All = EButtonFlags_Min | EButtonFlags_Max | EButtonFlags_Close,
};

constexpr EButtonFlags operator|(EButtonFlags a, EButtonFlags b)
{
    return static_cast<EButtonFlags>(static_cast<int>(a) | static_cast<int>(b));
}

// The minimize, maximize/restore and close buttons of a frameless window, always in
// that order. Their pictures come from the style sheet, by object name
// ("minBtn", "expandBtn"/"narrowBtn", "closeBtn") and the property "systemMode".
class KESTPLUGIN_EXPORT CTitleButtons : public QWidget
{
    Q_OBJECT

public:
    explicit CTitleButtons(QWidget* parent = nullptr);

    void SetButtonFlags(EButtonFlags flags);
    // true: the button offers to maximize ("expandBtn"); false: to restore ("narrowBtn").
    void SwitchExpandOrNarrow(bool expand);

Q_SIGNALS:
    void SigMinimized();
    void SigMaximized();
    void SigClose();

private:
    void initButtons();
    void clearButtons();
    void addButton(EButtonFlags flag);
    void relayout();

    QHBoxLayout* m_layout;
    std::map<int, QPushButton*> m_buttons;
    EButtonFlags m_flags = EButtonFlags_All;
};
