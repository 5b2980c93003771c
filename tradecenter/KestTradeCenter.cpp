/*
 * Defaults the constructor and both assignments out of line, in the library.
 */
#include "KestTradeCenter.h"

KestTradeCenter::KestTradeCenter() = default;
KestTradeCenter& KestTradeCenter::operator=(const KestTradeCenter&) = default;
KestTradeCenter& KestTradeCenter::operator=(KestTradeCenter&&) noexcept = default;
