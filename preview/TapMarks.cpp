/*
 * Starts with no centre dot and on destruction drops its share of one.
 */
#include "preview/TapMarks.h"

TapMarks::TapMarks() = default;
TapMarks::~TapMarks() = default;
