#pragma once
// The store's request for a rating. Whether a prompt shows is the system's decision; here the
// requests are counted, for the host's dump and the tests.

namespace ui {

class ReviewController {
public:
    static void requestReview();
    static int requestCount();
    static void resetCount();
};

}  // namespace ui
