/*
 * Lays out the form for a new password and fills the struct's public pointers, which the caller
 * uses to set texts and connect signals. Build() has to run before Complete() and SetTextShown(),
 * since both follow those pointers without a check. The widgets belong to the page, so the
 * pointers are valid only as long as it exists.
 */
#include "InitialPasswordForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Without focus, the toggle is skipped by the Tab key and a click leaves the cursor in the edit.
QPushButton* NewToggle(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void InitialPasswordForm::Build(QWidget* page)
{
    page->setObjectName(QStringLiteral("SetInitialTradePassword"));
    page->setFixedSize(400, 300);
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(30, 5, 30, 5);

    const auto label = [page](const char* name, const QString& text) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // The edit and the button are returned through references to the struct's pointers, so one
    // helper fills both the password and the confirm pair.
    const auto editRow = [page](const char* widgetName, const char* layoutName, const char* editName,
                                const char* buttonName, const QString& hint, QLineEdit*& edit, QPushButton*& button) {
        auto* holder = new QWidget(page);
        holder->setObjectName(QLatin1String(widgetName));
        auto* layout = new QHBoxLayout(holder);
        layout->setObjectName(QLatin1String(layoutName));
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(holder);
        edit->setObjectName(QLatin1String(editName));
        edit->setPlaceholderText(hint);
        button = NewToggle(buttonName, holder);
        layout->addWidget(edit);
        layout->addWidget(button);
        return holder;
    };
    message = label("label_msg", QStringLiteral("首次登录，请设置8位数字交易密码"));
    grid->addWidget(message, 0, 0, 1, 2);
    grid->addWidget(label("label_pwd", QStringLiteral("密　　码：")), 1, 0);
    grid->addWidget(editRow("widget_pwd", "horizontalLayout_5", "edit_pwd", "button_pwd",
                            QStringLiteral("请输入交易密码"), password, showPassword),
                    1, 1);
    grid->addWidget(label("label_confirmpwd", QStringLiteral("确认密码：")), 2, 0);
    grid->addWidget(editRow("widget_confirmpwd", "horizontalLayout_2", "edit_confirmpwd", "button_confirmpwd",
                            QStringLiteral("请确认交易密码"), confirm, showConfirm),
                    2, 1);
    confirm->setFocusPolicy(Qt::StrongFocus);
    error = label("label_error", QString());
    error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    error->setWordWrap(true);
    // Plain text shows a message containing markup characters literally.
    error->setTextFormat(Qt::PlainText);
    grid->addWidget(error, 3, 1);

    // One validator, owned by the page, serves both edits. "1234567" is accepted as unfinished
    // input, while a letter or a ninth digit is refused.
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{8}")), page);
    password->setValidator(validator);
    confirm->setValidator(validator);
    // The first toggle is enough, because SetTextShown() switches both edits together.
    showConfirm->hide();
    SetTextShown(showPassword->isChecked());
}

// Compares lengths only: "12345678" and "87654321" count as complete, so the caller has to check
// that the two are equal.
bool InitialPasswordForm::Complete() const
{
    return password->text().size() == kPasswordLength && confirm->text().size() == kPasswordLength;
}

void InitialPasswordForm::SetTextShown(bool on)
{
    const QLineEdit::EchoMode mode = on ? QLineEdit::Normal : QLineEdit::Password;
    password->setEchoMode(mode);
    confirm->setEchoMode(mode);
}
