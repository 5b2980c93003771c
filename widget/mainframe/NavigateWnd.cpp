/*
 * The narrow navigation column: its page buttons emit Nav2 signals, the set-up button opens a
 * menu, and the avatar shows a user popup beside the column. LoadUserInfo runs at construction,
 * fills the popup's texts and requests the picture, which slotReplyFinished turns into a large and
 * a small round pixmap. The popup lives by events: eventFilter shows it when the pointer enters
 * the avatar or presses it with the left button, and starts m_hideTimer when the pointer leaves;
 * HidePopupUnlessPointed then decides on each time-out.
 */
#include "NavigateWnd.h"

#include "CLinkPolicy.h"
#include "CPageUrl.h"
#include "CSettings.h"
#include "CUserMngCenter.h"
#include "ServiceWarn.h"
#include "UserInfo.h"

#include <QCursor>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

QPushButton* NavButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(50, 54);
    // Checkable siblings under the same parent exclude each other, and a click on the checked one
    // does not uncheck it.
    button->setAutoExclusive(true);
    return button;
}

} // namespace

// ServiceWarn and UserInfo are created without a parent and belong to their unique_ptrs; the
// network manager is a child of this widget.
NavigateWnd::NavigateWnd(QWidget* parent)
    : QWidget(parent)
    , m_serviceWarn(std::make_unique<ServiceWarn>())
    , m_userInfo(std::make_unique<UserInfo>())
    , m_network(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("NavigateWnd"));
    setWindowTitle(QStringLiteral("Form"));
    resize(58, 800);
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(20);
    column->setContentsMargins(2, 20, 2, 40);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("Avatar"));
    m_avatar->setMinimumSize(34, 34);
    m_avatar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);

    QPushButton* quoteBtn = NavButton(this, "QuoteBtn");
    quoteBtn->setCheckable(true);
    quoteBtn->setChecked(true);
    QPushButton* tradeBtn = NavButton(this, "TradeBtn");
    QPushButton* warningBtn = NavButton(this, "WarningBtn");
    QPushButton* serviceBtn = NavButton(this, "ServiceBtn");
    QPushButton* liveBtn = NavButton(this, "LiveBtn");
    QPushButton* bullBtn = NavButton(this, "BullListManBtn");
    for (QPushButton* button : {quoteBtn, tradeBtn, warningBtn, serviceBtn, liveBtn, bullBtn})
        column->addWidget(button);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* bottom = new QVBoxLayout;
    bottom->setObjectName(QStringLiteral("bottomLayout"));
    bottom->setSpacing(0);
    // At a width of 58 the column's margins leave 54 px, and 18 px on either side leave 18, the
    // button's minimum width. The -1 means unset, which is 0 for a layout nested in another.
    bottom->setContentsMargins(18, -1, 18, -1);
    m_setupBtn = new QPushButton(this);
    m_setupBtn->setObjectName(QStringLiteral("SetupBtn"));
    m_setupBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_setupBtn->setMinimumSize(18, 12);
    bottom->addWidget(m_setupBtn);
    column->addLayout(bottom);

    connect(quoteBtn, &QPushButton::clicked, this, &NavigateWnd::Nav2Quote);
    connect(tradeBtn, &QPushButton::clicked, this, &NavigateWnd::Nav2Trade);
    connect(warningBtn, &QPushButton::clicked, this, &NavigateWnd::Nav2Warning);
    connect(liveBtn, &QPushButton::clicked, this, &NavigateWnd::Nav2Live);
    connect(bullBtn, &QPushButton::clicked, this, &NavigateWnd::Nav2BullListMan);
    connect(serviceBtn, &QPushButton::clicked, this, &NavigateWnd::slotServiceBtn);
    m_settings = std::make_unique<CSettings>();
    connect(m_setupBtn, &QPushButton::clicked, this,
            [this] { m_settings->PopupMenu(m_setupBtn->mapToGlobal(QPoint(0, 0))); });
    connect(m_userInfo.get(), &UserInfo::sigTimerflag, this, &NavigateWnd::slotTimerStop);
    m_hideTimer.setObjectName(QStringLiteral("popupHideTimer"));
    connect(&m_hideTimer, &QTimer::timeout, this, &NavigateWnd::HidePopupUnlessPointed);
    connect(m_network, &QNetworkAccessManager::finished, this, &NavigateWnd::slotReplyFinished);

    m_avatar->installEventFilter(this);
    LoadUserInfo();
}

NavigateWnd::~NavigateWnd()
{
    // The label outlives the timer it starts: no event of its teardown may reach the filter.
    m_avatar->removeEventFilter(this);
}

// The fields are decoded as UTF-8; a number outside 1 to 4 gives a null string.
QString NavigateWnd::GetUserText(int number) const
{
    const UserMngReply::STLoginReply reply = CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker();
    switch (number) {
    case 1:
        return QString::fromStdString(reply.nickname);
    case 2:
        return QString::fromStdString(reply.mobile);
    case 3:
        return QString::fromStdString(reply.broker_name);
    case 4:
        return QString::fromStdString(reply.head_portrait);
    default:
        return QString();
    }
}

void NavigateWnd::LoadUserInfo()
{
    m_userInfo->SetNickName(GetUserText(1));

    bool hasAccount = false;
    // One trade account with any of the four brokers is enough. The name shown is still the
    // current broker's, and with no account at all it is blank.
    for (EmBroker broker : {EmBroker(1), EmBroker(0), EmBroker(2), EmBroker(3)})
        hasAccount = hasAccount || !CUserMngCenter::GetInstance()->GetUserInfo(broker).trade_account.empty();
    m_userInfo->SetBrokerName(hasAccount ? GetUserText(3) : QString());

    // The address comes from the server: only a picture on the web is fetched, never a
    // local file or another scheme, and no address means no request.
    const QString address = GetUserText(4);
    if (address.isEmpty())
        return;
    // Asks the server for a picture of about 50 px, the size slotReplyFinished scales to anyway; a
    // server that ignores the item only costs a larger download.
    const QUrl url = CPageUrl::WithQueryItem(address, QStringLiteral("x-oss-process"),
                                             QStringLiteral("image/resize,h_50,w_50"));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "NavigateWnd: avatar address refused, not http(s):" << CLinkPolicy::ForLog(url);
        return;
    }
    m_network->get(QNetworkRequest(url));
}

// A network error leaves the present avatar untouched, while data that is no picture clears it in
// both places, because the null pixmap is passed on.
void NavigateWnd::slotReplyFinished(QNetworkReply* reply)
{
    // Scheduled first so that the early return frees the reply too; the object stays usable until
    // control is back in the event loop.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return;
    QPixmap picture;
    if (!picture.loadFromData(reply->readAll()))
        qWarning().noquote() << "NavigateWnd: the avatar is not a picture:" << CLinkPolicy::ForLog(reply->url());
    QPixmap large;
    if (!picture.isNull())
        large = CirclePixmap(picture.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 25);
    m_userInfo->SetAvatar(large);
    // The small picture is cut from the large one: 50 px across goes down to 34, the label's
    // minimum size.
    m_avatar->setPixmap(CirclePixmap(large, 17));
}

// Nothing here makes the timer single-shot, so the check repeats every 500 ms. A popup spared
// because the pointer was on it is therefore hidden at a later tick, after the pointer has gone;
// ticks with no popup showing end at the first test.
void NavigateWnd::HidePopupUnlessPointed()
{
    if (!m_userInfo->isVisible())
        return;
    // The pointer's arrival on the popup may still wait in the queue behind this time-out
    // (a busy moment of the client); where the pointer is now decides.
    const QPoint pointer = QCursor::pos();
    // The popup is a top-level window, so its frame is already in screen coordinates; the avatar's
    // corner has to be mapped to them.
    if (m_userInfo->frameGeometry().contains(pointer)
        || QRect(m_avatar->mapToGlobal(QPoint(0, 0)), m_avatar->size()).contains(pointer))
        return;
    m_userInfo->hide();
}

void NavigateWnd::slotServiceBtn()
{
    emit Nav2Service();
}

void NavigateWnd::slotTimerStop()
{
    if (m_hideTimer.isActive())
        m_hideTimer.stop();
}

// Draws the source, stretched to a square of twice the radius, through a circular clip: radius 17
// gives 34 x 34. A null source gives a null result, not a blank picture.
QPixmap NavigateWnd::CirclePixmap(const QPixmap& source, int radius)
{
    if (source.isNull())
        return QPixmap();
    QPixmap circle(2 * radius, 2 * radius);
    // A new pixmap's contents are undefined; the corners outside the clip would otherwise show
    // rubbish.
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(0, 0, 2 * radius, 2 * radius);
    painter.setClipPath(clip);
    painter.drawPixmap(QRect(0, 0, 2 * radius, 2 * radius), source);
    return circle;
}

void NavigateWnd::ShowPopup()
{
    setCursor(Qt::PointingHandCursor);
    // pos() is relative to the parent and needs mapping; without a parent it is a screen position
    // already. A 58 px wide column at (100, 80) puts the popup at (158, 80).
    const QPoint origin = parentWidget() ? parentWidget()->mapToGlobal(pos()) : pos();
    m_userInfo->move(origin + QPoint(width(), 0));
    m_userInfo->setFocus();
    m_userInfo->show();
}

// Returning true keeps the event from the label itself; other events, and presses of other
// buttons, go on to it.
bool NavigateWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() != QLatin1String("Avatar"))
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        // A pointer that comes back within the delay must cancel the pending hide.
        if (m_hideTimer.isActive())
            m_hideTimer.stop();
        ShowPopup();
        return true;
    case QEvent::Leave:
        setCursor(Qt::ArrowCursor);
        // The delay gives the pointer time to cross from the avatar to the popup.
        m_hideTimer.start(500);
        return true;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        ShowPopup();
        return true;
    default:
        return false;
    }
}
