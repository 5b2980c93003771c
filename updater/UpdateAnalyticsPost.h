#pragma once

#include <QString>

class tcglobalvar;

// The updater's one analytics upload: the process ends soon after the update, long
// before the batching thread would send anything.
namespace UpdateAnalyticsPost {

// Takes every queued event out of `queue` and posts them as one body to `url`,
// waiting at most waitMs for the reply in a local event loop. False when nothing
// was queued (nothing is sent) or the address is empty.
bool SendQueuedNow(tcglobalvar* queue, const QString& url, int waitMs = 3000);

} // namespace UpdateAnalyticsPost
