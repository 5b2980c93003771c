/*
 * Lays out the phone check in a grid: the message and number on top, then the picture code, the
 * SMS code and the error line. It only creates the widgets and publishes them through the struct's
 * pointers; validators, signals and the real message text are the caller's part. The pointers are
 * set by Build() and stay valid as long as the page.
 */
#include "PhoneVerifyCodeForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Taking no focus, the button can be clicked without moving the cursor out of the code edit.
QPushButton* FlatButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// An edit and its button side by side, as one cell of the grid.
QWidget* EditRow(const char* widgetName, const char* layoutName, QLineEdit* edit, QPushButton* button, QWidget* page)
{
    auto* holder = new QWidget(page);
    holder->setObjectName(QLatin1String(widgetName));
    auto* layout = new QHBoxLayout(holder);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 5, 0);
    // The edits arrive without a parent and get their owner here; the buttons move over from the
    // page.
    edit->setParent(holder);
    button->setParent(holder);
    layout->addWidget(edit);
    layout->addWidget(button);
    return holder;
}

} // namespace

void PhoneVerifyCodeForm::Build(QWidget* page)
{
    page->setObjectName(QStringLiteral("CheckPhoneVerifyCode"));
    page->setFixedSize(417, 320);
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(30, 10, 20, 0);
    // The two code rows keep at least 55 pixels each, even where their widgets need less.
    grid->setRowMinimumHeight(1, 55);
    grid->setRowMinimumHeight(2, 55);

    auto* phoneRow = new QHBoxLayout;
    phoneRow->setObjectName(QStringLiteral("horizontalLayout"));
    phoneRow->setSpacing(0);
    message = new QLabel(QStringLiteral("首次登录，请设置8位数字交易密码"), page);
    message->setObjectName(QStringLiteral("label_msg"));
    message->setLineWidth(0);
    phone = new QLabel(page);
    phone->setObjectName(QStringLiteral("label_phone"));
    // The number is shown exactly as given, with no markup interpreted.
    phone->setTextFormat(Qt::PlainText);
    phoneRow->addWidget(message);
    phoneRow->addWidget(phone);
    phoneRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Spans both used columns, so a long message does not widen the column of the code edits
    // alone.
    grid->addLayout(phoneRow, 0, 1, 1, 2);

    // Created without a parent; EditRow() has to take it over, or nothing would delete it.
    pictureCode = new QLineEdit;
    pictureCode->setObjectName(QStringLiteral("edit_code"));
    pictureCode->setPlaceholderText(QStringLiteral("请输入图形验证码"));
    picture = FlatButton("button_code", QString(), page);
    // The space for the code picture, which the caller sets as the button's icon.
    picture->setIconSize(QSize(84, 30));
    grid->addWidget(EditRow("widget_code", "horizontalLayout_5", pictureCode, picture, page), 1, 1);
    changePicture = FlatButton("button_change_verify", QStringLiteral("换一张"), page);
    grid->addWidget(changePicture, 1, 2);

    smsCode = new QLineEdit;
    smsCode->setObjectName(QStringLiteral("edit_smss"));
    smsCode->setFocusPolicy(Qt::StrongFocus);
    smsCode->setPlaceholderText(QStringLiteral("请输入短信验证码"));
    // The caller may replace this object name to change the button's look, so find the button
    // through the pointer and not by its name.
    sendSms = FlatButton("button_smss", QStringLiteral("获取验证码"), page);
    grid->addWidget(EditRow("widget_smss", "horizontalLayout_2", smsCode, sendSms, page), 2, 1);

    error = new QLabel(page);
    error->setObjectName(QStringLiteral("label_error"));
    error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Long error texts wrap within the column of the edits instead of widening the form.
    error->setWordWrap(true);
    error->setTextFormat(Qt::PlainText);
    grid->addWidget(error, 3, 1);
}
