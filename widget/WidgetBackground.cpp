/*
 * Puts a colour behind a view, choosing the way by the system version found in the environment.
 */
#include "widget/WidgetBackground.h"

namespace widget {

widgets::View widgetBackground(const widgets::View& view, const widgets::Color& color) {
    // View and colour are captured by copy, because the reader can run after the caller's
    // references have gone.
    return widgets::EnvironmentReader([view, color](const widgets::Environment& environment) {
        if (environment.systemVersion.isAtLeast(17)) {
            return view.containerBackground(widgets::View(color), widgets::ContainerBackgroundPlacement::widget,
                                            widgets::Alignment::center);
        }
        return view.background(widgets::View(color), widgets::Alignment::center);
    });
}

}  // namespace widget
