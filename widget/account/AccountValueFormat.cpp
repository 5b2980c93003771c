/*
 * Formats account figures and passes state to the style sheet. Amount text and sign colour are
 * derived separately from the same payload text, and the style helpers reapply or polish the style
 * where a result depends on it.
 */
#include "AccountValueFormat.h"

#include "AccountPayloads.h"
#include "KestConfig.h"
#include "LocaleNumber.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"
#include "WidgetStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr double kZeroBand = 0.000001;
}

QString AccountAmountText(const QString& text)
{
    return FormatLocaleNumber(text, 2);
}

int SignColourRole(double value)
{
    if (value > -kZeroBand && value < kZeroBand)
        return COLOR_UNCHANGED;
    return value > kZeroBand ? COLOR_UP : COLOR_DOWN;
}

void SetAccountAmount(QLabel* label, const QString& text, bool coloured)
{
    label->setText(AccountAmountText(text));
    // Without `coloured` the label's style sheet is left alone, so a colour from an earlier call
    // stays.
    if (!coloured)
        return;
    const auto role = static_cast<ColorType>(SignColourRole(ObserverNumber(text)));
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(KestConfig::getInstance()->getColor(role).name()));
}

QString AccountTypeCaption(int accountType, const QString& currency)
{
    return QStringLiteral("%1(%2)").arg(GetMapValue(AccountTypeNames, accountType), currency);
}

QLabel* MakeNamedLabel(QWidget* parent, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText); // account names and figures come from the server
    return label;
}

void SetStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    widget->setProperty(name, value);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the style has
    // to be applied again.
    KestPluginStyle::Repolish(widget);
}

void SetGradeButtonText(QPushButton* button, const QString& text)
{
    constexpr int kIconRoom = 14 + 6;
    button->setText(text);
    // The style sheet may set the font, so it must be applied before the text is measured. A name
    // 50 wide then gives a minimum of 50 + 20 = 70.
    button->ensurePolished();
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + kIconRoom);
}
