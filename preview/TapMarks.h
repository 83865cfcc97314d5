#pragma once
// The tap mark's own state: its centre dot, which the tap-mark part lays inside the ring and hides
// on the screens that show no dot. The controller owns one (the ring itself, which several parts
// move, stays on the controller). Main queue.

#include <memory>

namespace layers {
class ShapeLayer;
}

class TapMarks {
public:
    TapMarks();
    ~TapMarks();
    TapMarks(const TapMarks&) = delete;
    TapMarks& operator=(const TapMarks&) = delete;

    std::shared_ptr<layers::ShapeLayer> tapFocusCrossShapeLayer;
};
