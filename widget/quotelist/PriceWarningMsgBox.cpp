/*
 * Shows one fired alert and spreads the open popups over the desktop. The constructor lays out
 * empty labels and SetAlert fills them: Describe turns the condition key into text, value and
 * colour, and FormatSignificant writes the number. The first resize gives the popup a place
 * number, found by scanning the top-level widgets, and PlaceAtCorner turns it into a position. No
 * list of popups is kept, so a place is free again once its popup is hidden or gone.
 */
#include "PriceWarningMsgBox.h"

#include "CMarketTime.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSet>

#include <cmath>

namespace {

constexpr int kRoundOffset = 48;

struct Condition
{
    const char* key;
    const char* reason;
    // Significant digits, not decimals: with 2, 5.256 reads 5.3 and 12.34 reads 12.
    int digits;
    bool percent;
    ColorType color;
};

const Condition kConditions[] = {
    {"ZD", "股票涨至目标价 ", 6, false, COLOR_UP},
    {"DD", "股票跌至目标价 ", 6, false, COLOR_DOWN},
    {"ZF", "日涨幅达到目标值 ", 2, true, COLOR_UP},
    {"DF", "日跌幅达到目标值 ", 2, true, COLOR_DOWN},
};

QLabel* MakeLabel(const char* objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    // In Qt's automatic mode a name that looks like rich text would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

PriceWarningMsgBox::PriceWarningMsgBox(QWidget* parent)
    : BasePopupWnd(parent, true)
{
    setObjectName(QStringLiteral("PriceWarningMsgBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    setTitleWnd(QStringLiteral("预警提醒消息"));
    setBtnText({QStringLiteral("查看预警结果")});

    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("PriceWarningMessage"));
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(30, 30, 30, 48);

    m_name = MakeLabel("label_name", QString(), form);
    m_code = MakeLabel("label_code", QString(), form);
    m_reason = MakeLabel("label_reason", QString(), form);
    m_value = MakeLabel("label_value", QString(), form);
    m_time = MakeLabel("label_time", QString(), form);

    grid->addWidget(MakeLabel("label_name_h", QStringLiteral("股票名称： "), form), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_code, 0, 2);
    grid->addWidget(MakeLabel("label_reason_h", QStringLiteral("触发原因： "), form), 1, 0);
    auto* reasonRow = new QHBoxLayout;
    reasonRow->setObjectName(QStringLiteral("horizontalLayout"));
    reasonRow->setSpacing(0);
    reasonRow->addWidget(m_reason);
    reasonRow->addWidget(m_value, 1);
    grid->addLayout(reasonRow, 1, 1, 1, 2);
    grid->addWidget(MakeLabel("label_time_h", QStringLiteral("触发时间： "), form), 2, 0);
    grid->addWidget(m_time, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    form->setMinimumSize(340, 172);
    addMidWidget(form);
}

PriceWarningMsgBox::~PriceWarningMsgBox() = default;

void PriceWarningMsgBox::SetAlert(const QString& name, const QString& code, const std::string& key, double value,
                                  int64_t msSinceEpoch, const QString& exchange)
{
    m_name->setText(name);
    m_code->setText(QStringLiteral("(%1)").arg(code));
    // The moment on the clock of the instrument's market, whatever the machine's zone.
    m_time->setText(CMarketTime::FromMSecsSinceEpoch(msSinceEpoch, CMarketTime::ZoneOf(exchange))
                        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // An unknown key gives empty texts and no colour. The style sheets are then cleared, so a
    // second SetAlert on the same popup keeps nothing of the first.
    const Reason reason = Describe(key, value);
    m_reason->setText(reason.text);
    m_value->setText(reason.value);
    const QString style = reason.color
                              ? QStringLiteral("color:%1").arg(KestConfig::getInstance()->getColor(*reason.color).name())
                              : QString();
    m_reason->setStyleSheet(style);
    m_value->setStyleSheet(style);
}

PriceWarningMsgBox::Reason PriceWarningMsgBox::Describe(const std::string& key, double value)
{
    for (const Condition& condition : kConditions) {
        if (key != condition.key)
            continue;
        QString text = FormatSignificant(value, condition.digits);
        // The text is empty for a value that is not finite; a lone percent sign would say nothing.
        if (condition.percent && !text.isEmpty())
            text += QLatin1Char('%');
        return {QString::fromUtf8(condition.reason), text, condition.color};
    }
    return {};
}

QString PriceWarningMsgBox::FormatSignificant(double value, int digits)
{
    // A pushed number that is not finite shows nothing rather than "nan" or "inf".
    if (!std::isfinite(value) || digits < 1)
        return QString();
    // 'g' switches to an exponent when that is below -4 or not below digits. 1234567.8 with 6
    // digits gives 1.23457e+06; its exponent 6 is not below 6, so it is written again without
    // decimals as 1234568.
    const QString text = QString::number(value, 'g', digits);
    const int e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    const int exponent = text.mid(e + 1).toInt();
    if (exponent >= digits)
        return QString::number(value, 'f', 0);
    // Tiny values: as many decimals as the significant digits need, trailing zeros dropped.
    QString fixed = QString::number(value, 'f', digits - 1 - exponent);
    // 0.00001234 with 6 digits has exponent -5, so 6 - 1 + 5 = 10 decimals give 0.0000123400, cut
    // here to 0.00001234. The test for a point keeps the zeros of a whole number.
    while (fixed.contains(QLatin1Char('.')) && (fixed.endsWith(QLatin1Char('0')) || fixed.endsWith(QLatin1Char('.'))))
        fixed.chop(1);
    return fixed;
}

void PriceWarningMsgBox::SltSureBtnClicked()
{
    emit signal_confirm();
    // Deferred to the event loop, so the popup outlives the signal and the click still being
    // handled.
    deleteLater();
}

void PriceWarningMsgBox::resizeEvent(QResizeEvent* event)
{
    BasePopupWnd::resizeEvent(event);
    PlaceAtCorner();
}

// Another popup counts only while it is visible and placed. With places 0, 1 and 3 taken the
// result is 2.
int PriceWarningMsgBox::FreePlace() const
{
    QSet<int> taken;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* other = qobject_cast<const PriceWarningMsgBox*>(widget);
        if (other && other != this && other->isVisible() && other->m_place >= 0)
            taken.insert(other->m_place);
    }
    int place = 0;
    while (taken.contains(place))
        ++place;
    return place;
}

void PriceWarningMsgBox::PlaceAtCorner()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Chosen once and kept, so a later resize realigns the popup in its own place and does not
    // send it to another.
    if (m_place < 0)
        m_place = FreePlace();
    const QRect available = screen->availableGeometry();
    // The inner qMax prevents a division by zero; the outer one leaves one popup per column even
    // if it is taller than the screen.
    const int perColumn = qMax(1, available.height() / qMax(1, height()));
    const int columns = qMax(1, available.width() / qMax(1, width()));
    const int perScreen = perColumn * columns;
    // Places fill a column upwards first. With 4 per column and 3 columns, place 5 is column 1,
    // row 1, and place 12 is back at the corner, 48 pixels further left.
    const int column = m_place % perScreen / perColumn;
    const int row = m_place % perScreen % perColumn;
    // More than the screen holds: the next round lies a little to the left, so that each
    // popup under it still shows the end of its title bar with the close button.
    const int round = m_place / perScreen * kRoundOffset;
    // QRect's right() and bottom() are the last pixels inside the rectangle, hence the + 1.
    move(available.right() + 1 - (column + 1) * width() - round, available.bottom() + 1 - (row + 1) * height());
}
