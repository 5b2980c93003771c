#pragma once

#include "kestwidget_export.h"

#include <QString>

#include <string>

class QWidget;

// "<code>.<market suffix>" of a new share ("02150.HK"); an exchange without a suffix
// leaves the text after the dot empty.
KESTWIDGET_EXPORT QString SubscribeCodeText(const std::string& code, const std::string& exchange);

// The application notes under the new-share pages: the caption "认购申请提示:" and the four
// notes, in a widget named "bottomWidget" whose caption and notes carry these object names.
KESTWIDGET_EXPORT QWidget* CreateSubscribeTips(QWidget* parent, const QString& titleName, const QString& tipName);
