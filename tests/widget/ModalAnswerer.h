#pragma once

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace WidgetTest {

// What a modal dialog showed when it came up.
struct SeenDialog
{
    QString className;
    QString title;
    QStringList labels; // texts of its labels, in creation order
};

// Watches for modal dialogs while a test runs code that opens them, with exec() or as
// modal popups: records each one and answers it, by default by closing it. Without it
// code running exec() would block.
class ModalAnswerer : public QObject
{
public:
    using Answer = std::function<void(QWidget* dialog)>;

    explicit ModalAnswerer(Answer answer = {})
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::Poll);
        m_timer.start();
    }

    // Clicks the dialog's push button of that object name, then closes the dialog if the
    // click left it open.
    static Answer Click(const char* objectName)
    {
        return [name = QString::fromLatin1(objectName)](QWidget* dialog) {
            if (auto* button = dialog->findChild<QPushButton*>(name))
                button->click();
            if (dialog->isVisible())
                dialog->close();
        };
    }

    QList<SeenDialog> seen;

    // Waits until that many dialogs were seen and none is left open: popups shown without
    // a loop of their own come and go while the test's loop runs.
    bool WaitAnswered(int count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return seen.size() >= count && !QApplication::activeModalWidget(); },
                               timeoutMs);
    }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (const QPointer<QWidget>& known : qAsConst(m_known))
            if (known == modal)
                return;
        m_known << modal;
        SeenDialog record{QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(), {}};
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                record.labels << label->text();
        seen << record;
        // Answered after the dialog's own start-up has run, unless the dialog or this answerer
        // has gone by then.
        QTimer::singleShot(0, &m_timer, [this, dialog = QPointer<QWidget>(modal)] {
            if (!dialog)
                return;
            if (m_answer)
                m_answer(dialog);
            else
                dialog->close();
        });
    }

    Answer m_answer;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_known;
};

} // namespace WidgetTest
