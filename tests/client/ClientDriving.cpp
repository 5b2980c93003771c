/*
 * Helpers that operate the login dialog and read the main window's status bar by looking up child
 * widgets, plus a timer that repeats a check. Input goes in as simulated key and mouse events.
 * StatusBarPricedNames builds on StatusBarValues and ShowsPrice, pairing names with values by
 * position. Poll returns at once, so callers continue inside the check.
 */
#include "ClientDriving.h"

#include "CLoginDlg.h"
#include "CMainWindow.h"
#include "CStatusBarWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ClientTest {

namespace {

void Type(CLoginDlg& dialog, const char* field, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(field));
    if (!edit)
        return;
    // Selecting everything and pressing Backspace replaces text already in the field instead of
    // appending to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

void LogIn(CLoginDlg& dialog, const QString& mobile, const QString& password)
{
    Type(dialog, "account", mobile);
    Type(dialog, "password", password);
    if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("login")))
        QTest::mouseClick(button, Qt::LeftButton);
}

QStringList StatusBarValues(const CMainWindow& window)
{
    QStringList values;
    const auto* bar = window.findChild<CStatusBarWindow*>();
    if (!bar)
        return values;
    // The index values are the bar's buttons named after the rise/fall colour.
    for (const QPushButton* button : bar->findChildren<QPushButton*>())
        if (button->objectName() == QLatin1String("red_up") || button->objectName() == QLatin1String("green_up"))
            values << button->text();
    return values;
}

QStringList StatusBarPricedNames(const CMainWindow& window)
{
    QStringList names;
    const auto* bar = window.findChild<CStatusBarWindow*>();
    if (!bar)
        return names;
    // Name labels and value buttons alternate in the bar's layout order.
    QList<const QLabel*> labels;
    for (const QLabel* label : bar->findChildren<QLabel*>())
        if (label->objectName() == QLatin1String("indexName"))
            labels << label;
    const QStringList values = StatusBarValues(window);
    // Label i belongs to value i, so both lists must keep the same order; the shorter one ends the
    // loop. With values "365.2" and "", just the first label is added.
    for (int i = 0; i < labels.size() && i < values.size(); ++i)
        if (ShowsPrice({values[i]}))
            names << labels[i]->text();
    return names;
}

bool ShowsPrice(const QStringList& values)
{
    for (const QString& value : values) {
        bool ok = false;
        const double price = value.trimmed().toDouble(&ok);
        if (ok && price > 0)
            return true;
    }
    return false;
}

void Poll(QObject* context, std::function<bool()> check, int periodMs)
{
    // As a child of context, the timer dies with it, which ends the polling. The first check comes
    // after one period, not immediately.
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, check] {
        if (check())
            timer->deleteLater();
    });
    timer->start(periodMs);
}

} // namespace ClientTest
