// How urgent a queue's work is. Serial queues record it; the global queues order their work by it.
#pragma once

namespace dispatch {

enum class QualityOfService { background, utility, unspecified, standard, userInitiated, userInteractive };

}  // namespace dispatch
