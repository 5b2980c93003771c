/*
 * Builds a small popup as one vertical column of avatar, nickname, broker line and switch button,
 * held in the middle by expanding spacers. The constructor creates every label, so the setters
 * only replace content and may be called at any time afterwards. The window is its own event
 * filter, which turns pointer and focus events into a signal or a hide. A click on the button runs
 * the switch dialog made in the constructor.
 */
#include "UserInfo.h"

#include "SwitchUserPopuWnd.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QFrame* Frame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// A row that centres one widget between two expanding spacers.
QHBoxLayout* CentredRow(QWidget* owner, const char* name, QWidget* widget)
{
    // Passing the owner installs the row as that widget's layout, so the owner must not have a
    // layout yet.
    auto* row = new QHBoxLayout(owner);
    row->setObjectName(QLatin1String(name));
    row->setSpacing(3);
    row->setContentsMargins(5, 0, 5, 0);
    // The two equal spacers share the spare width, which keeps the widget centred; the row owns
    // them once they are added.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

} // namespace

UserInfo::UserInfo(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("UserInfo"));
    setWindowTitle(QStringLiteral("Form"));
    resize(262, 223);
    setAutoFillBackground(true);
    // Without this attribute a QWidget subclass does not paint the background a style sheet gives
    // it.
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The names given to the four frames last only until the loop near the end renames them to
    // userFrame; style rules must use that name.
    QFrame* iconFrame = Frame(this, "frameInco");
    m_avatar = new QLabel(iconFrame);
    m_avatar->setObjectName(QStringLiteral("userInco"));
    m_avatar->setMinimumSize(50, 50);
    CentredRow(iconFrame, "horizontalLayout_3", m_avatar);
    column->addWidget(iconFrame);

    QFrame* nameFrame = Frame(this, "frameName");
    m_name = new QLabel(nameFrame);
    m_name->setObjectName(QStringLiteral("namelable"));
    m_name->setMinimumWidth(70);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setTextFormat(Qt::PlainText); // the server's nickname, never markup
    CentredRow(nameFrame, "horizontalLayout_4", m_name);
    column->addWidget(nameFrame);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("bottomWidget"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setObjectName(QStringLiteral("horizontalLayout"));
    bottomRow->setSpacing(0);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    QFrame* titleFrame = Frame(bottom, "frame");
    auto* titleColumn = new QVBoxLayout(titleFrame);
    titleColumn->setObjectName(QStringLiteral("verticalLayout_5"));
    titleColumn->setSpacing(0);
    titleColumn->setContentsMargins(5, 3, 5, 3);
    m_stateTitle = new QLabel(QStringLiteral("当前交易账户:"), titleFrame);
    m_stateTitle->setObjectName(QStringLiteral("stateTitle"));
    m_stateTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleColumn->addWidget(m_stateTitle);
    QFrame* stateFrame = Frame(bottom, "frame_2");
    auto* stateColumn = new QVBoxLayout(stateFrame);
    stateColumn->setObjectName(QStringLiteral("verticalLayout"));
    stateColumn->setSpacing(0);
    stateColumn->setContentsMargins(5, 3, 5, 3);
    m_state = new QLabel(stateFrame);
    m_state->setObjectName(QStringLiteral("statelable"));
    m_state->setMinimumWidth(90);
    // Plain text keeps a broker name with angle brackets from being taken for rich text, which a
    // label detects by default.
    m_state->setTextFormat(Qt::PlainText);
    stateColumn->addWidget(m_state);
    bottomRow->addWidget(titleFrame);
    bottomRow->addWidget(stateFrame);
    column->addWidget(bottom);

    // The row starts without a parent and is adopted by addLayout below, so the button gets the
    // popup as its parent directly.
    auto* switchRow = new QHBoxLayout;
    switchRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_switchBtn = new QPushButton(this);
    m_switchBtn->setObjectName(QStringLiteral("switchBtn"));
    switchRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    switchRow->addWidget(m_switchBtn);
    switchRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(switchRow);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // A filter sees events before the widget's own handlers do, so whatever eventFilter answers
    // with true never reaches them.
    installEventFilter(this);
    m_switchBtn->setText(QStringLiteral("切换账户"));
    // One style rule serves all four frames.
    for (QFrame* frame : {iconFrame, nameFrame, titleFrame, stateFrame})
        frame->setObjectName(QStringLiteral("userFrame"));
    m_switchUser = std::make_unique<SwitchUserPopuWnd>();
    connect(m_switchBtn, &QPushButton::clicked, this, &UserInfo::slotSwitchUser);
}

// Defined here because the header only forward-declares SwitchUserPopuWnd, and unique_ptr needs
// the complete type to delete it.
UserInfo::~UserInfo() = default;

// Null and empty strings both give the placeholder, but a name of blanks counts as text and is
// shown as it is.
void UserInfo::SetNickName(const QString& name)
{
    m_name->clear();
    m_name->setText(name.isEmpty() ? QStringLiteral("昵称") : name);
}

// The broker goes into m_state, beside the fixed caption in m_stateTitle.
void UserInfo::SetBrokerName(const QString& name)
{
    m_state->clear();
    m_state->setText(name.isEmpty() ? QStringLiteral("尚未开户") : name);
}

// The picture is not scaled: 50 by 50 is only the label's minimum, so a larger pixmap makes the
// label ask for more room.
void UserInfo::SetAvatar(const QPixmap& avatar)
{
    if (!avatar.isNull())
        m_avatar->setPixmap(avatar);
}

bool UserInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::Enter:
            emit sigTimerflag();
            return true;
        case QEvent::Leave:
        // Qt sends Leave when the pointer leaves the popup together with its children, so moving
        // onto the button does not hide it.
        case QEvent::FocusOut:
            hide();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UserInfo::slotSwitchUser()
{
    m_switchUser->exec();
}
