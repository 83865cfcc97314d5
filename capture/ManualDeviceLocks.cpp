#include "capture/ManualDeviceLocks.h"

ManualDeviceLocks::ManualDeviceLocks() = default;
ManualDeviceLocks::~ManualDeviceLocks() = default;
