/*
 * Only passes the parent on; the price handling is inherited from PositionQuoteHandler.
 */
#include "CFastPositionQuoteHandler.h"

CFastPositionQuoteHandler::CFastPositionQuoteHandler(QObject* parent)
    : PositionQuoteHandler(parent)
{
}

CFastPositionQuoteHandler::~CFastPositionQuoteHandler() = default;
