/*
 * Shows how far an account-opening application has got and leads on to the opening page when the
 * button is pressed. The captions are widgets built by setupUi, while the circles and lines
 * between the steps are painted by hand in paintEvent. Captions and painting both depend on
 * m_status and the colour fields: a setter stores the new value, restyles the captions, then asks
 * for a repaint. The page address is kept by setOpenUrl until the button needs it, so it has to be
 * set before the press.
 */
#include "AccountEstablishStatus.h"

#include "CPopupWndCenter.h"
#include "CWebPopUp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Popup coordinates of the three steps (outer circle, inner circle) and the two lines,
// each split where a line is half reached.
constexpr int kOuterX[] = {70, 227, 384};
// An inner circle is 10 wide inside an outer one of 16, so it starts (16 - 10) / 2 = 3 further
// right and down: 70 gives 73, and 103 gives 106. A change to one size or position has to be
// carried into the others.
constexpr int kInnerX[] = {73, 230, 387};
constexpr int kOuterY = 103;
constexpr int kInnerY = 106;
constexpr int kOuterSize = 16;
constexpr int kInnerSize = 10;
// The middle of the outer circles: 103 + 16 / 2 = 111.
constexpr int kLineY = 111;
// The ends keep 1 away from the circles because the square cap of the 2-wide pen adds 1 at each
// end. The first circle ends at 70 + 16 = 86, where the line from 87 starts to show, and the end
// at 226 reaches the second circle at 227.
constexpr int kLines[4][2] = {{87, 156}, {157, 226}, {244, 313}, {314, 383}};

constexpr int kWebWidth = 482;
constexpr int kWebHeight = 680;

// The parent owns the label. The name is read as Latin-1, so keep it ASCII; style sheet rules can
// select the label by it.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

void Ui::AccountEstablishStatus::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("AccountEstablishStatus"));
    form->resize(449, 344);
    form->setMinimumSize(449, 344);
    form->setWindowIcon(QIcon(QStringLiteral(":/skin/default/img/UpLoadDmp/logo.png")));
    form->setWindowTitle(QStringLiteral("Kest开户申请"));

    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 20);

    label_title = MakeLabel(form, "label_title", QStringLiteral("Kest开户申请"));
    label_title->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(label_title);

    widget_status = new QWidget(form);
    widget_status->setObjectName(QStringLiteral("widget_status"));
    horizontalLayout_2 = new QHBoxLayout(widget_status);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(70, 0, 70, 0);
    label_begin = MakeLabel(widget_status, "label_begin", QStringLiteral("开户申请"));
    label_doing = MakeLabel(widget_status, "label_doing", QStringLiteral("开户中"));
    label_doing->setAlignment(Qt::AlignCenter);
    label_finish = MakeLabel(widget_status, "label_finish", QStringLiteral("开户成功"));
    label_finish->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalLayout_2->addWidget(label_begin);
    horizontalLayout_2->addWidget(label_doing);
    horizontalLayout_2->addWidget(label_finish);
    verticalLayout->addWidget(widget_status);

    widget_info = new QWidget(form);
    widget_info->setObjectName(QStringLiteral("widget_info"));
    gridLayout = new QGridLayout(widget_info);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(0);
    gridLayout->setVerticalSpacing(12);
    gridLayout->setContentsMargins(70, 0, 70, 0);
    label_msg = MakeLabel(widget_info, "label_msg", QStringLiteral("开户前请准备好："));
    gridLayout->addWidget(label_msg, 0, 0, 1, 6);
    const struct
    {
        const char* picture;
        const char* text;
        const char* caption;
    } items[] = {
        {"label_id_pic", "label_id_text", "二代身份证"},
        {"label_bankid_pic", "label_bankid_text", "银行借记卡"},
        {"label_wifi_pic", "label_wifi_text", "良好的网络"},
    };
    // Picture and caption take turns over six columns, the third item landing in columns 4 and 5.
    // That is why label_msg spans 6; another item would need a wider span.
    int column = 0;
    for (const auto& item : items) {
        gridLayout->addWidget(MakeLabel(widget_info, item.picture, QString()), 1, column++);
        gridLayout->addWidget(MakeLabel(widget_info, item.text, QString::fromUtf8(item.caption)), 1, column++);
    }
    // What to have ready stays right below the steps.
    gridLayout->setRowStretch(2, 1);
    verticalLayout->addWidget(widget_info);
}

// The gradient runs straight down from y 106 to 116. Its colour depends on y alone, so this one
// object fills all three inner circles, whatever their x.
AccountEstablishStatus::AccountEstablishStatus(QWidget* parent)
    : BasePopupWnd(parent, true)
    , m_ui(std::make_unique<Ui::AccountEstablishStatus>())
    , m_reachedGradient(kInnerX[0], kInnerY, kInnerX[0], kInnerY + kInnerSize)
{
    m_ui->setupUi(getMidWidget());
    // Frameless, but no longer above every other window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setTitleWnd(QStringLiteral("Kest开户申请"));
    // Has to match the initial m_status of 1: setOpenStatus(1) on a new popup returns early and
    // would not set the caption.
    setBtnText({QStringLiteral("立即开户")});
    setObjectName(QStringLiteral("AccountEstablishStatus"));
}

AccountEstablishStatus::~AccountEstablishStatus() = default;

void AccountEstablishStatus::setOpenStatus(int status)
{
    if (status == m_status)
        return;
    setBtnText({status == 1 ? QStringLiteral("立即开户") : QStringLiteral("开户中")});
    m_status = status;
    // Reads m_status, so the new value is stored first. A status outside 1 to 3 keeps the
    // captions' last colours, while the repaint drops the circles and lines.
    ApplyLabelColours();
    update();
}

void AccountEstablishStatus::setOpenUrl(const QString& url)
{
    m_openUrl = url;
}

void AccountEstablishStatus::SltSureBtnClicked()
{
    if (m_openUrl.isEmpty()) {
        close();
        return;
    }
    CPopupWndCenter* center = CPopupWndCenter::GetInstance();
    // The web popup starts the web engine, so it is made when first needed, not with the
    // main window.
    if (!m_webPopUp) {
        // The QPointer turns null if the web popup is destroyed, so a later press makes and
        // registers a new one.
        m_webPopUp = new CWebPopUp(nullptr, false);
        center->Register(kWebPopupId, m_webPopUp);
    }
    auto* web = qobject_cast<CWebPopUp*>(center->GetWnd(kWebPopupId));
    // The cast also gives null when the id belongs to a window of another type; this popup then
    // stays open.
    if (!web)
        return;
    web->resize(kWebWidth, kWebHeight);
    web->ChangeUrl(m_openUrl);
    center->ShowWnd(kWebPopupId);
    web->setTitleWnd(QStringLiteral("Kest交易开户"));
    close();
}

void AccountEstablishStatus::setMinimum()
{
    // Replaces the whole window state, so a maximised flag is cleared as well.
    setWindowState(Qt::WindowMinimized);
}

// The shared path of the colour setters. `member` must be a reference to one of this object's own
// fields, because its address tells whether the gradient has to be rebuilt. An unchanged colour
// stops here, so setting the same style sheet values again causes no restyling or repaint.
void AccountEstablishStatus::SetColour(QColor& member, const QColor& colour)
{
    if (member == colour)
        return;
    member = colour;
    if (&member == &m_topEllipseStart || &member == &m_topEllipseEnd)
        m_reachedGradient.setStops({{0.0, m_topEllipseStart}, {1.0, m_topEllipseEnd}});
    ApplyLabelColours();
    update();
}

void AccountEstablishStatus::setLabelHappened(const QColor& colour) { SetColour(m_labelHappened, colour); }
void AccountEstablishStatus::setLabelUnhappened(const QColor& colour) { SetColour(m_labelUnhappened, colour); }
void AccountEstablishStatus::setLineHappened(const QColor& colour) { SetColour(m_lineHappened, colour); }
void AccountEstablishStatus::setLineUnhappened(const QColor& colour) { SetColour(m_lineUnhappened, colour); }
void AccountEstablishStatus::setEllipseHappened(const QColor& colour) { SetColour(m_ellipseHappened, colour); }
void AccountEstablishStatus::setEllipseUnhappened(const QColor& colour) { SetColour(m_ellipseUnhappened, colour); }
void AccountEstablishStatus::setTopEllipseStart(const QColor& colour) { SetColour(m_topEllipseStart, colour); }
void AccountEstablishStatus::setTopEllipseEnd(const QColor& colour) { SetColour(m_topEllipseEnd, colour); }
void AccountEstablishStatus::setTopEllipseUnhappen(const QColor& colour) { SetColour(m_topEllipseUnhappen, colour); }

// Steps are counted from 0 and statuses from 1, so `step < m_status` means reached: status 2 gives
// the first two captions the happened colour and the third the unhappened one.
void AccountEstablishStatus::ApplyLabelColours()
{
    if (m_status < 1 || m_status > 3)
        return; // other statuses leave the labels as they are
    QLabel* const labels[] = {m_ui->label_begin, m_ui->label_doing, m_ui->label_finish};
    for (int step = 0; step < 3; ++step) {
        const QColor& colour = step < m_status ? m_labelHappened : m_labelUnhappened;
        // A colour that was never set is invalid and yields an empty sheet, which leaves the
        // caption to the inherited style. name() writes #rrggbb, so any transparency is lost.
        const QString sheet = colour.isValid() ? QStringLiteral("color:") + colour.name() : QString();
        if (labels[step]->styleSheet() != sheet)
            labels[step]->setStyleSheet(sheet);
    }
}

void AccountEstablishStatus::paintEvent(QPaintEvent* event)
{
    // The base paints first, so that the steps end up on top of whatever it draws.
    BasePopupWnd::paintEvent(event);
    if (m_status < 1 || m_status > 3)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int step = 0; step < 3; ++step) {
        // Within a step the outer circle goes first, because the inner one is drawn over its
        // middle.
        const bool reached = step < m_status;
        painter.setBrush(reached ? m_ellipseHappened : m_ellipseUnhappened);
        painter.drawEllipse(kOuterX[step], kOuterY, kOuterSize, kOuterSize);
        if (reached)
            painter.setBrush(m_reachedGradient);
        else
            painter.setBrush(m_topEllipseUnhappen);
        painter.drawEllipse(kInnerX[step], kInnerY, kInnerSize, kInnerSize);
    }
    // Line halves reached: one in status 1, three in status 2, all four in status 3.
    const int reachedHalves = m_status == 1 ? 1 : m_status == 2 ? 3 : 4;
    // In status 2 the halves 0 to 2 count as reached, so the second line changes colour in its
    // middle, after x 313.
    for (int half = 0; half < 4; ++half) {
        QPen pen(half < reachedHalves ? m_lineHappened : m_lineUnhappened, 2, Qt::SolidLine, Qt::SquareCap,
                 Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawLine(kLines[half][0], kLineY, kLines[half][1], kLineY);
    }
}
