#pragma once
// A live map of a region, drawn from the offline geographic data in the style that matches the
// view's interface style, with at most one marked place (a red pin with its title).

#include "platform/maps/CoordinateRegion.h"
#include "platform/maps/GeographyData.h"
#include "platform/maps/MapSnapshotOptions.h"
#include "platform/maps/PointAnnotation.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace maps {

class MapView : public ui::View {
public:
    explicit MapView(std::shared_ptr<const GeographyData> data = GeographyData::shared());

    const std::optional<CoordinateRegion>& region() const { return region_; }
    // An invalid region shows the land colour alone. Animation is not offered: the map redraws.
    void setRegion(const CoordinateRegion& region, bool animated = false);
    MapType mapType = MapType::standard;

    const std::optional<PointAnnotation>& annotation() const { return annotation_; }
    // Replaces the marked place (one at most); nothing removes it.
    void addAnnotation(PointAnnotation annotation);
    void removeAnnotation();

    void draw(const gfx::Rect& rect) override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

private:
    std::shared_ptr<const GeographyData> data_;
    std::optional<CoordinateRegion> region_;
    std::optional<PointAnnotation> annotation_;
};

}  // namespace maps
