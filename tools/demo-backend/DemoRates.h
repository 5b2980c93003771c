#pragma once

#include <QJsonObject>
#include <QString>

namespace KestDemo {

// The exchange rates every demo figure converts with: units of one currency for one unit of
// another. The rates of currency.json (its "rates") when given, else round market rates; a
// pair without a rate of its own goes through the reverse rate, then through US dollars.
class DemoRates
{
public:
    explicit DemoRates(const QJsonObject& rates = {});

    // Units of to for one unit of from: 1 for the same currency, 0 when unknown.
    double Rate(const QString& from, const QString& to) const;

    // An amount in its currency's decimals (cents), halves away from zero as the amount is
    // written: 1000.005 gives 1000.01. Every balance and record of the demo goes through it.
    static double Cents(double amount);

    // amount of from in to, rounded to the cent once (Cents); amount itself for the same
    // currency, 0 when the rate is unknown.
    double Converted(double amount, const QString& from, const QString& to) const;

private:
    double Direct(const QString& from, const QString& to) const;

    QJsonObject m_rates; // from → {to → rate}
};

} // namespace KestDemo
