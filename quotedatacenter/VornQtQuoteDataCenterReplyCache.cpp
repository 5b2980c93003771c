/*
 * Shares the newest answer as the kept one, copying nothing.
 */
#include "VornQtQuoteDataCenterReplyCache.h"

void VornQtQuoteDataCenterReplyCache::Replace(ReplyPtr& kept, const ReplyPtr& answer, bool)
{
    kept = answer;
}
