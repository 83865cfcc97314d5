#pragma once
// The faint rounded plate behind a cell of a camera profile sheet.

#include "platform/layers/Layer.h"

#include <memory>

class CellBackgroundLayer : public layers::Layer {
public:
    CellBackgroundLayer();
    static std::shared_ptr<CellBackgroundLayer> make() { return std::make_shared<CellBackgroundLayer>(); }
};
