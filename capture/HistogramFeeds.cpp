/*
 * Holds just the out-of-line constructor and destructor, both defaulted.
 */
#include "capture/HistogramFeeds.h"

HistogramFeeds::HistogramFeeds() = default;
HistogramFeeds::~HistogramFeeds() = default;
