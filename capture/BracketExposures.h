#pragma once
// The exposure bracket's picked values: for each of three slots a duration (seconds) and an ISO,
// 0 for a slot not picked. The exposure screen writes them on the main queue and the bracket
// request reads them on the session queue, both under the mutex. The controller owns one; only the
// bracket request's part reaches it.

#include <mutex>
#include <vector>

class BracketExposures {
public:
    BracketExposures();
    ~BracketExposures();
    BracketExposures(const BracketExposures&) = delete;
    BracketExposures& operator=(const BracketExposures&) = delete;

    std::vector<float> bracketingTappedValues = std::vector<float>(6, 0.0f);
    std::mutex bracketingTappedValuesMutex;
};
