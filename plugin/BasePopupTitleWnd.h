#pragma once

#include "kestplugin_export.h"

#include "CTitleWnd.h"

class QHBoxLayout;
class QLabel;

// Popup colour schemes, chosen in the style sheet through the property "theme".
enum EPopupTheme : int
{
    EPopupTheme_Dark = 0,
    EPopupTheme_Light = 1,
};

// The title bar of a popup: an icon ("topIcon") and a text ("topText") on the left,
// only the close button on the right.
class KESTPLUGIN_EXPORT BasePopupTitleWnd : public CTitleWnd
{
    Q_OBJECT

public:
    explicit BasePopupTitleWnd(QWidget* parent = nullptr);

    void setTitleWnd(const QString& text);
    void SetTheme(EPopupTheme theme);

private:
    QLabel* m_icon;
    QLabel* m_text;
    QHBoxLayout* m_layout;
    QWidget* m_container;
};
