/*
 * Builds widget configurations step by step and starts a bundle through the runner installed in
 * WidgetHost. Each modifier copies the whole configuration, changes one field and returns the
 * copy, so calls can be chained and the configuration they start from stays as it was.
 */
#include "platform/widgets/WidgetConfiguration.h"

#include "platform/widgets/WidgetHost.h"

#include <algorithm>

namespace widgets {

WidgetConfiguration::WidgetConfiguration(std::string kind, PlaceholderFunction placeholder, SnapshotFunction snapshot,
                                         TimelineFunction timeline)
    : kind_(std::move(kind)), placeholder_(std::move(placeholder)), snapshot_(std::move(snapshot)),
      timeline_(std::move(timeline)) {}

WidgetConfiguration WidgetConfiguration::configurationDisplayName(std::string name) const {
    WidgetConfiguration c = *this;
    c.displayName_ = std::move(name);
    return c;
}

WidgetConfiguration WidgetConfiguration::description(std::string text) const {
    WidgetConfiguration c = *this;
    c.description_ = std::move(text);
    return c;
}

WidgetConfiguration WidgetConfiguration::supportedFamilies(std::vector<WidgetFamily> families) const {
    WidgetConfiguration c = *this;
    c.families_ = std::move(families);
    return c;
}

WidgetConfiguration WidgetConfiguration::contentMarginsDisabled() const {
    WidgetConfiguration c = *this;
    c.marginsDisabled_ = true;
    return c;
}

// The match is exact, so a configuration given an empty family list supports no family.
bool WidgetConfiguration::supports(WidgetFamily family) const {
    return std::find(families_.begin(), families_.end(), family) != families_.end();
}

int runWidgetBundle(const WidgetBundle& bundle) {
    // An empty runner is checked before body() is called, so in that case no configuration is
    // built.
    const auto& runner = WidgetHost::bundleRunner();
    if (!runner) return 0;
    return runner(bundle.body());
}

}  // namespace widgets
