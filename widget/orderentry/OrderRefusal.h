#pragma once

#include "kestwidget_export.h"

#include <QString>

// Tells the user why an order was not sent: the failure notice "下单失败" with the reason,
// over the window the user works in, for 3 seconds. The notice deletes itself.
KESTWIDGET_EXPORT void ShowOrderRefusal(const QString& reason);
