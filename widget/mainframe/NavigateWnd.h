#pragma once

#include "kestwidget_export.h"

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class CSettings;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class ServiceWarn;
class UserInfo;

// The narrow column at the left edge of the quote main window: the user's round avatar,
// six navigation buttons and the settings button. The buttons only emit signals; the
// main window turns them into page changes. Pointing at the avatar opens the user-info
// popup beside the bar; leaving it hides the popup after 500 ms unless the mouse went
// into the popup (or is on it or back on the avatar by then). The avatar is downloaded
// once, at construction, over http(s) only.
class KESTWIDGET_EXPORT NavigateWnd : public QWidget
{
    Q_OBJECT

public:
    explicit NavigateWnd(QWidget* parent = nullptr);
    ~NavigateWnd() override;

    CSettings* Settings() const { return m_settings.get(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void Nav2Quote();
    void Nav2Trade();
    void Nav2Service();
    void Nav2Warning();
    void Nav2Live();
    void Nav2BullListMan();

public slots:
    void slotReplyFinished(QNetworkReply* reply);
    void slotServiceBtn();
    void slotTimerStop();

private:
    QString GetUserText(int number) const;
    void LoadUserInfo();
    void ShowPopup();
    // The hide timer's time-out: hides the popup unless the pointer is on it or on the
    // avatar.
    void HidePopupUnlessPointed();
    static QPixmap CirclePixmap(const QPixmap& source, int radius);

    QLabel* m_avatar;
    QPushButton* m_setupBtn;
    std::unique_ptr<CSettings> m_settings; // the settings button's menus
    std::unique_ptr<ServiceWarn> m_serviceWarn;
    std::unique_ptr<UserInfo> m_userInfo;
    QNetworkAccessManager* m_network;
    QTimer m_hideTimer;
};
