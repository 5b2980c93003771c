#pragma once

#include "PositionQuoteHandler.h"
#include "kestwidget_export.h"

// The live prices of the fast-trade panel's position list: the trade page's handler, one
// per list, so that each list keeps its own subscriptions.
class KESTWIDGET_EXPORT CFastPositionQuoteHandler : public PositionQuoteHandler
{
    Q_OBJECT

public:
    explicit CFastPositionQuoteHandler(QObject* parent = nullptr);
    ~CFastPositionQuoteHandler() override;
};
