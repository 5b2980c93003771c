#pragma once

#include "CashIO.h"

#include <string>

// Reading of the fund history records that the standard and ST replies share.
namespace CashMovement {

// The direction that the "type" text names: "1" a deposit, "2" a withdrawal, anything
// else neither.
CashIO::Type TypeOf(const std::string& type);

// The UTF-8 text shown for a movement's status code; the code's letter case does not
// matter, and an approved movement ("Y") is worded by its direction.
std::string StatusText(const std::string& status, CashIO::Type type);

} // namespace CashMovement
