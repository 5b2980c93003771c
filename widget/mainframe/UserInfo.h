#pragma once

#include "kestwidget_export.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class SwitchUserPopuWnd;

// The popup beside the navigation bar that shows the user's avatar, nickname and the
// broker of the current trade account, with the button that switches the user. A
// frameless top-level window that stays on top and hides itself as soon as the mouse
// leaves it or it loses the focus. "切换账户" asks for confirmation, then restarts the
// client, whose login dialog asks for the user.
class KESTWIDGET_EXPORT UserInfo : public QWidget
{
    Q_OBJECT

public:
    explicit UserInfo(QWidget* parent = nullptr);
    ~UserInfo() override;

    // An empty nickname shows "昵称", an empty broker "尚未开户".
    void SetNickName(const QString& name);
    void SetBrokerName(const QString& name);
    // A null pixmap keeps the picture shown.
    void SetAvatar(const QPixmap& avatar);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The mouse entered the popup: the navigation bar keeps it open.
    void sigTimerflag();

public slots:
    // Runs the switch confirmation modally; confirming restarts the client.
    void slotSwitchUser();

private:
    QLabel* m_avatar;
    QLabel* m_name;
    QLabel* m_stateTitle;
    QLabel* m_state;
    QPushButton* m_switchBtn;
    // A window of its own, made once and shown for every switch.
    std::unique_ptr<SwitchUserPopuWnd> m_switchUser;
};
