/*
 * Draws the launcher icon into a bitmap and shows it through OrvelaView, clipped to its bounds.
 */
#include "widget/OrvelaWidgetView.h"

#include "platform/device/DeviceProfile.h"
#include "platform/gfx/ImageContext.h"
#include "widget/LauncherWidgetIcon.h"
#include "widget/OrvelaView.h"

namespace widget {

gfx::Bitmap renderLauncherIconImage() {
    // Rendering at the screen's scale matches the bitmap's pixels to the display.
    const double scale = device::DeviceProfile::current()->screenScale;
    return gfx::renderImage({kLauncherIconCanvas, kLauncherIconCanvas}, scale, false,
                            [] { drawLauncherWidgetIcon(*gfx::currentContext()); });
}

widgets::View OrvelaWidgetView::body() const {
    // The icon is drawn anew for each body call.
    return widgets::View(OrvelaView{std::make_shared<const gfx::Bitmap>(renderLauncherIconImage())}).clipped();
}

}  // namespace widget
