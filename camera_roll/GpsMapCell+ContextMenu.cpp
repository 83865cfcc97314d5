// The location card's long press: a live map of the place as the menu's preview, with the place
// marked and 0.02° of latitude and longitude around it; tapping the preview opens Maps there.
#include "camera_roll/GpsMapCell.h"

#include "platform/maps/MapItem.h"
#include "platform/maps/MapView.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuInteractionAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace gps_map_cell_context_menu {

constexpr double kPreviewSpanDegrees = 0.02;

std::string photoLocationName() { return resources::localizedString("Photo Location", "Photo Location label for Maps."); }

}  // namespace gps_map_cell_context_menu

std::shared_ptr<ui::ContextMenuConfiguration> GpsMapCell::contextMenuConfiguration(ui::ContextMenuInteraction&, gfx::Point) {
    std::weak_ptr<GpsMapCell> weak = std::static_pointer_cast<GpsMapCell>(shared_from_this());
    // The preview is built when the menu asks for it, and the weak pointer keeps the configuration
    // from holding the cell; if the cell is gone by then there is no preview. The menu itself has
    // no entries.
    return ui::ContextMenuConfiguration::make(
        std::nullopt,
        [weak]() -> std::shared_ptr<ui::ViewController> {
            const auto self = weak.lock();
            return self ? self->makeMapPreview() : nullptr;
        },
        [](const std::vector<std::shared_ptr<ui::MenuElement>>&) { return ui::Menu::make("", {}); });
}

std::shared_ptr<ui::ViewController> GpsMapCell::makeMapPreview() const {
    // Both coordinates at exactly 0 count as no location. A single 0 is a real place on the
    // equator or the prime meridian and still gets its map.
    if (latitude_ == 0 && longitude_ == 0) return nullptr;
    const auto screen = ui::Screen::main()->bounds().size;
    const auto application = ui::Application::shared();
    const auto windows = application ? application->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    // The first window decides; without an application or a window the portrait size is used.
    const bool landscape = !windows.empty() && ui::isLandscape(windows.front()->interfaceOrientation());
    // A portrait screen of 390 by 844 gives 390 by 633; a landscape one of 844 by 390 gives a
    // square of 390, as high as the screen.
    const gfx::Size size = landscape ? gfx::Size{screen.height, screen.height} : gfx::Size{screen.width, screen.height * 0.75};

    auto map = std::make_shared<maps::MapView>();
    map->setFrame({0, 0, size.width, size.height});
    map->setClipsToBounds(true);
    map->layer()->setCornerCurve(layers::CornerCurve::continuous);
    map->layer()->setCornerRadius(8);
    map->mapType = maps::MapType::standard;
    map->setUserInteractionEnabled(false);
    map->setAccessibilityLabel("Photo Location Preview Map");
    map->addAnnotation({{latitude_, longitude_}, gps_map_cell_context_menu::photoLocationName()});
    // The region starts with its centre and no extent because the metres per degree are asked of
    // the region itself. A degree of latitude is about 111 km, so 0.02 gives roughly 2.2 km; a
    // degree of longitude shrinks towards the poles, so the width in metres is worked out
    // separately.
    maps::CoordinateRegion region{{latitude_, longitude_}, 0, 0};
    region.latitudinalMeters = gps_map_cell_context_menu::kPreviewSpanDegrees * region.metersPerDegreeLatitude();
    region.longitudinalMeters = gps_map_cell_context_menu::kPreviewSpanDegrees * region.metersPerDegreeLongitude();
    map->setRegion(region, false);

    auto controller = ui::ViewController::make();
    controller->setView(map);
    // The same size as the map's frame, so that the preview shows the whole map.
    controller->setPreferredContentSize(size);
    return controller;
}

std::optional<ui::TargetedPreview> GpsMapCell::previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                          const ui::ContextMenuConfiguration&) {
    const auto view = interaction.view();
    if (!view) return std::nullopt;
    ui::TargetedPreview preview;
    preview.view = view;
    const auto frame = mapImageView_->frame();
    // The target is the middle of the map picture: a frame at 16, 40 of 200 by 100 gives 116, 90.
    preview.target = ui::PreviewTarget{contentView(), {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}};
    return preview;
}

std::optional<ui::TargetedPreview> GpsMapCell::previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                        const ui::ContextMenuConfiguration& configuration) {
    // Closing uses the same view and target, so the preview returns to where it came from.
    return previewForHighlightingMenu(interaction, configuration);
}

void GpsMapCell::willPerformPreviewAction(ui::ContextMenuInteraction&, const ui::ContextMenuConfiguration&,
                                          ui::ContextMenuInteractionAnimator& animator) {
    const maps::MapItem item({latitude_, longitude_},
                             gps_map_cell_context_menu::photoLocationName());
    // The item is captured by value, so opening Maps does not depend on the cell still being there
    // or still showing this place.
    animator.addAnimations([item] { item.openInMaps(); });
}
