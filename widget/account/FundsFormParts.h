#pragma once

#include <QMargins>

class BasePopupWnd;
class QComboBox;
class QVBoxLayout;
class QWidget;

// Pieces the forms of the funds pages and their popups share.
namespace FundsFormParts {

// A frameless combo whose popup list view carries listName, for the skin's rules.
QComboBox* NewListCombo(const char* name, const char* listName, QWidget* parent);

// The middle area of the currency popups: a content widget named objectName holding
// "widget_content" (172 high) with a vertical layout of spacing 15 and those margins, which
// is returned for the popup's rows.
QVBoxLayout* AddPopupContent(BasePopupWnd* popup, const char* objectName, const QMargins& margins);

} // namespace FundsFormParts
