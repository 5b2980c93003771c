#pragma once

// What the requests of a trade-password dialog still hold of their passwords while the
// dialog handles their answers.

#include "CReqChgPwd.h"
#include "CReqChgPwdST.h"
#include "CReqForgetPwd.h"
#include "CReqInitialPwdIB.h"
#include "CReqInitialPwdST.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace WidgetAccount {

// A dialog as built by the client, whose handlers' sender can be asked for.
template <class Dialog>
class Answered : public Dialog
{
public:
    using Dialog::Dialog;
    ~Answered() override { *m_alive = false; }
    // Whether the dialog is still whole: an event filter keeps seeing events while its
    // bases are destroyed, when it is no longer a Dialog to call.
    std::shared_ptr<const bool> Alive() const { return m_alive; }
    using QObject::sender;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The passwords a password-bearing request holds; nothing for any other object.
inline std::optional<QStringList> PasswordsOf(QObject* object)
{
    const auto texts = [](std::initializer_list<std::string> values) {
        QStringList list;
        for (const std::string& value : values)
            list << QString::fromStdString(value);
        return list;
    };
    if (const auto* change = dynamic_cast<CReqChgPwd*>(object))
        return texts({change->old_pwd, change->new_pwd});
    if (const auto* change = dynamic_cast<CReqChgPwdST*>(object))
        return texts({change->old_pwd, change->new_pwd});
    if (const auto* initial = dynamic_cast<CReqInitialPwdIB*>(object))
        return texts({initial->password});
    if (const auto* initial = dynamic_cast<CReqInitialPwdST*>(object))
        return texts({initial->password});
    if (const auto* reset = dynamic_cast<CReqForgetPwd*>(object))
        return texts({reset->password});
    return std::nullopt;
}

// Watches every event the application delivers: while one is delivered inside a handler of
// the dialog that a password-bearing request's answer runs (the handler's sender is that
// request), it notes the request and the passwords it still holds.
class SecretsAtAnswer : public QObject
{
public:
    explicit SecretsAtAnswer(std::function<QObject*()> dialogSender) : m_dialogSender(std::move(dialogSender))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~SecretsAtAnswer() override { QCoreApplication::instance()->removeEventFilter(this); }

    QSet<long long> answered; // ids of the requests whose answer was being handled
    QStringList held;              // the passwords they still held then

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        QObject* request = m_dialogSender();
        if (const std::optional<QStringList> passwords = PasswordsOf(request)) {
            answered.insert(dynamic_cast<CHttpRequest*>(request)->GetReqID());
            for (const QString& password : *passwords)
                if (!password.isEmpty() && !held.contains(password))
                    held << password;
        }
        return false;
    }

private:
    std::function<QObject*()> m_dialogSender;
};

} // namespace WidgetAccount
