// Row-parallel work for the filters: a picture's rows split into bands that run at once on a few
// worker threads of the filters' own and on the calling thread. Called from inside a band, the
// work runs on the calling thread alone.
#pragma once

#include <functional>

namespace imaging {

// Calls body(begin, end) for bands of rows that together cover 0..rows-1 exactly once, and
// returns when every band has run. Bands hold at least minRows rows (small pictures stay on the
// calling thread). An exception thrown by a band is rethrown here after the others have run.
void parallelRows(int rows, const std::function<void(int begin, int end)>& body, int minRows = 16);

// How many threads take part in one parallelRows call at most (the caller included).
int rowParallelism();

}  // namespace imaging
