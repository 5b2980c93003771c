#include "DemoRates.h"

#include <QLocale>

#include <cmath>

namespace KestDemo {

namespace {

// The Hong Kong dollar's band around 7.8 and the yuan's rough level.
QJsonObject RoundRates()
{
    return {{"USD", QJsonObject{{"HKD", 7.8}, {"CNH", 7.2}}}, {"CNH", QJsonObject{{"HKD", 1.08}}}};
}

} // namespace

DemoRates::DemoRates(const QJsonObject& rates) : m_rates(rates.isEmpty() ? RoundRates() : rates)
{
}

double DemoRates::Direct(const QString& from, const QString& to) const
{
    const double rate = m_rates.value(from).toObject().value(to).toDouble(0);
    if (rate > 0)
        return rate;
    const double reverse = m_rates.value(to).toObject().value(from).toDouble(0);
    return reverse > 0 ? 1 / reverse : 0;
}

double DemoRates::Rate(const QString& from, const QString& to) const
{
    if (from == to)
        return 1;
    if (const double rate = Direct(from, to); rate > 0)
        return rate;
    const double toDollars = Direct(from, QStringLiteral("USD"));
    const double fromDollars = Direct(QStringLiteral("USD"), to);
    return toDollars > 0 && fromDollars > 0 ? toDollars * fromDollars : 0;
}

double DemoRates::Converted(double amount, const QString& from, const QString& to) const
{
    return from == to ? amount : Cents(amount * Rate(from, to));
}

double DemoRates::Cents(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    // The shortest text that reads back as the amount: its decimals as written, not the
    // binary value's (1000.005 is stored a hair below).
    const QString text = QString::number(std::fabs(amount), 'f', QLocale::FloatingPointShortest);
    const int point = text.indexOf(QLatin1Char('.'));
    double cents = std::fabs(amount) * 100;
    if (point >= 0 && text.size() - point - 1 > 2) {
        cents = QString(text.left(point) + text.mid(point + 1, 2)).toDouble();
        if (text.at(point + 3) >= QLatin1Char('5'))
            cents += 1;
    }
    return std::copysign(std::round(cents) / 100, amount);
}

} // namespace KestDemo
