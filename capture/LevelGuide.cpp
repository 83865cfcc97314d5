/*
 * Contains the constructor and destructor alone, both defaulted here.
 */
#include "capture/LevelGuide.h"

LevelGuide::LevelGuide() = default;
LevelGuide::~LevelGuide() = default;
