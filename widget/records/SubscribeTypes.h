#pragma once

#include <QString>

#include <string>

// One quantity an IPO offer accepts, with the amount the server quotes for it (fees not
// included).
struct SubscribeQtyItem
{
    int quantity = 0;
    double amount = 0.0;
};

// What the application form hands to its confirmation.
struct SubscribeConfirmInfo
{
    int method = 0;
    QString price;
    QString quantity;
    QString amount;
    QString requiredPower;
    QString financingAmount;
    QString estimatedInterest;
    QString currency;
    std::string symbol;
    std::string exchange;
    QString loanRatio;
};
