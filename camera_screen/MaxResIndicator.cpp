#include "camera_screen/MaxResIndicator.h"

#include "platform/layers/Transaction.h"

MaxResIndicator::MaxResIndicator() = default;

void MaxResIndicator::setOpacity(float opacity, bool animated) {
    layers::Transaction::begin();
    if (animated)
        layers::Transaction::setAnimationDuration(0.5);
    else
        layers::Transaction::setDisableActions(true);
    layers::Layer::setOpacity(opacity);
    layers::Transaction::commit();
}
