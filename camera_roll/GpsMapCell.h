#pragma once
// The location card of the metadata panel: a map 1,600 m across around where the photo was
// taken, with the location mark at its centre, the place found by reverse geocoding and the
// altitude in metres and feet. A tap on the map offers to show the place in Maps; a long press
// shows a live map of the place as a context-menu preview (a menu without actions), and a tap on
// that preview opens Maps at once.

#include "camera_roll/LocationMarkLayer.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/location/Coordinate2D.h"
#include "platform/location/Placemark.h"
#include "platform/maps/MapSnapshotOptions.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ContextMenuInteractionDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <cstdint>
#include <optional>
#include <vector>

class GpsMapCell : public ui::CollectionViewCell, public ui::ContextMenuInteractionDelegate {
public:
    static constexpr const char* reuseIdentifier = "GpsMapCell";
    static constexpr double height = 304;
    static constexpr double spanMeters = 1600;

    GpsMapCell();
    // The cell with its views; collection views make their cells this way.
    static std::shared_ptr<GpsMapCell> make();

    // The map, the place and altitude texts, and the place shown (0, 0 before one).
    const std::shared_ptr<ui::ImageView>& mapImageView() const { return mapImageView_; }
    const std::shared_ptr<ui::Label>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<ui::Label>& elevationLabel() const { return elevationLabel_; }
    const std::shared_ptr<LocationMarkLayer>& locationMarkLayer() const { return locationMarkLayer_; }
    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }

    // The card for a photo's GPS dictionary: hidden without one or without a finite latitude and
    // longitude.
    void updateLocation(const foundation::ValueDictionary* gpsDictionary);
    // The position a GPS dictionary gives (south and west negative); nothing unless its latitude
    // and longitude are both finite numbers. The panel shows the card only for a dictionary with one.
    static std::optional<location::Coordinate2D> position(const foundation::ValueDictionary& gps);
    void handleTapGesture(ui::GestureRecognizer& recognizer);

    void layoutSubviews() override;
    void prepareForReuse() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

    // The long press on the map (GpsMapCell+ContextMenu.cpp).
    std::shared_ptr<ui::ContextMenuConfiguration> contextMenuConfiguration(ui::ContextMenuInteraction& interaction,
                                                                           gfx::Point location) override;
    std::optional<ui::TargetedPreview> previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                  const ui::ContextMenuConfiguration& configuration) override;
    std::optional<ui::TargetedPreview> previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                const ui::ContextMenuConfiguration& configuration) override;
    void willPerformPreviewAction(ui::ContextMenuInteraction& interaction, const ui::ContextMenuConfiguration& configuration,
                                  ui::ContextMenuInteractionAnimator& animator) override;
    // The live map of the preview; none while the card has no place.
    std::shared_ptr<ui::ViewController> makeMapPreview() const;

    // The card's texts, from the GPS dictionary and the placemark.
    static std::string altitudeText(const foundation::ValueDictionary& gps, const foundation::NumberFormatter& formatter);
    static std::string placeText(const location::Placemark& placemark);

private:
    std::shared_ptr<layers::Layer> dividerLine_;
    std::shared_ptr<ui::ImageView> mapImageView_;
    maps::MapSnapshotOptions mapSnapshotOptions_;
    std::shared_ptr<LocationMarkLayer> locationMarkLayer_;
    std::shared_ptr<ui::Label> locationLabel_, elevationLabel_;
    double latitude_ = 0, longitude_ = 0;
    foundation::NumberFormatter numberFormatter_;

    void build();
    void setShown(bool shown);
    // Every configuration gets a new number; late answers for an older one are dropped.
    std::uint64_t generation_ = 0;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
};
