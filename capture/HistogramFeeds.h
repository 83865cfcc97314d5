#pragma once
// The histogram feeds' own state: whether the open manual screen shows its histogram and the timer
// that feeds it the latest frame. The controller owns one; the histogram parts reach it, and the
// camera roll pauses the timer. Main queue.

#include <memory>

namespace dispatch {
class Timer;
}

class HistogramFeeds {
public:
    HistogramFeeds();
    ~HistogramFeeds();
    HistogramFeeds(const HistogramFeeds&) = delete;
    HistogramFeeds& operator=(const HistogramFeeds&) = delete;

    bool isHistogramVisible = false;
    std::shared_ptr<dispatch::Timer> histogramUpdateTimer;
};
