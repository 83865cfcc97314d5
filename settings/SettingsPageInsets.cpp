/*
 * Sets a page's side margins and scroll indicator insets from the kind of device and the first
 * window's orientation. The page's width is read at the time of the call, so a turn calls for
 * another one. With no window, portrait and zero window insets are assumed.
 */
#include "settings/SettingsPageInsets.h"

#include "common/CurrentDevice.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/Window.h"

void SettingsPageInsets::apply(ui::TableViewController& page) {
    const auto table = page.tableView();
    if (!app::isPhone()) {
        page.setAdditionalSafeAreaInsets({page.additionalSafeAreaInsets().top, 48, 0, 48});
        table->setVerticalScrollIndicatorInsets({60, 0, 20, 4});
        return;
    }
    // The orientation of the application's first window decides.
    const auto windows = ui::Application::shared()->windows();
    const auto orientation = windows.empty() ? ui::InterfaceOrientation::portrait : windows.front()->interfaceOrientation();
    // A page 800 points wide in landscape gets 0.12 * 800 = 96 on each side.
    const double side = ui::isLandscape(orientation) ? 0.12 * page.view()->bounds().size.width : 0;
    page.setAdditionalSafeAreaInsets({page.additionalSafeAreaInsets().top, side, 0, side});
    // The window's insets are read after the page's own are set.
    const auto windowInsets = windows.empty() ? ui::EdgeInsets{} : windows.front()->safeAreaInsets();
    double right = windowInsets.right + 4;
    // In landscape these fixed figures replace the window's inset plus 4, which is left for
    // portrait.
    if (orientation == ui::InterfaceOrientation::landscapeRight) right = 8;
    if (orientation == ui::InterfaceOrientation::landscapeLeft) right = 36;
    double barHeight = 0;
    if (const auto navigation = page.navigationController()) barHeight = navigation->navigationBar()->bounds().size.height;
    table->setVerticalScrollIndicatorInsets({barHeight + 4, windowInsets.left, windowInsets.bottom, right});
}
