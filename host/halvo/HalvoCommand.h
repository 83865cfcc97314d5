// Runs one halvo command against the widgets of the chosen bundle and prints its result.
#pragma once

#include "host/halvo/HalvoOptions.h"
#include "platform/widgets/WidgetConfiguration.h"

#include <ostream>
#include <vector>

namespace halvo {

// The exit status: 0 done, 1 a request the widgets could not answer (unknown kind, unsupported
// family, no such entry, an image that could not be written).
int runHalvoCommand(const HalvoOptions& options, int bundleNumber, std::vector<widgets::WidgetConfiguration> widgets,
                    std::ostream& out, std::ostream& err);

}  // namespace halvo
