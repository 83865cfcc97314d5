#include "preview/LevelGuide.h"

LevelGuide::LevelGuide() = default;
LevelGuide::~LevelGuide() = default;
