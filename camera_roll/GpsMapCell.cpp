/*
 * Fills a card with a photo's GPS data: a map picture, a place name and the altitude. make()
 * creates the cell and then builds its views; updateLocation() turns the GPS dictionary into a
 * position, sets the altitude text at once and starts two requests, one for the map picture and
 * one for the place name. Both answers check generation_, which updateLocation() and
 * prepareForReuse() raise, so that an answer for a former photo is dropped. latitude_ and
 * longitude_ keep the position for the tap handler, which offers to open it in Maps.
 */
#include "camera_roll/GpsMapCell.h"

#include "common/AlertVC.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "artwork/ButtonGlyphs.h"
#include "camera_roll/ExifCardStyle.h"
#include "camera_roll/PhotoMetadataText.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Transaction.h"
#include "platform/location/Geocoder.h"
#include "platform/maps/MapItem.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <numbers>

namespace gps_map_cell {

using foundation::Value;
using foundation::ValueDictionary;

}  // namespace gps_map_cell

GpsMapCell::GpsMapCell()
    : dividerLine_(std::make_shared<layers::Layer>()), mapImageView_(std::make_shared<ui::ImageView>()),
      locationMarkLayer_(std::make_shared<LocationMarkLayer>()), locationLabel_(std::make_shared<ui::Label>()),
      elevationLabel_(std::make_shared<ui::Label>()) {}

// The constructor only creates the parts; build() joins them up. build() calls shared_from_this(),
// which needs an owning shared_ptr, so it cannot run from the constructor.
std::shared_ptr<GpsMapCell> GpsMapCell::make() {
    auto cell = std::make_shared<GpsMapCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void GpsMapCell::build() {
    const double scale = ui::Screen::main()->scale();
    const auto content = contentView();
    setInsetsLayoutMarginsFromSafeArea(false);
    dividerLine_->setContentsScale(scale);
    dividerLine_->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
    content->layer()->addSublayer(dividerLine_);

    mapSnapshotOptions_.scale = scale;
    mapSnapshotOptions_.mapType = maps::MapType::standard;

    const gfx::Color label = gfx::Color::label();
    // The cell may have no size yet, so the width is held at zero or more; layoutSubviews() sets
    // the frame again.
    mapImageView_->setFrame({16, 28, std::max(0.0, bounds().size.width - 32), 160});
    mapImageView_->setBackgroundColor(label.withAlphaComponent(0.1));
    mapImageView_->setClipsToBounds(true);
    mapImageView_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    mapImageView_->layer()->setCornerRadius(8);
    mapImageView_->layer()->setBorderWidth(1);
    mapImageView_->layer()->setBorderColor(label.withAlphaComponent(0.1));
    mapImageView_->setContentMode(ui::ContentMode::scaleAspectFill);
    // Image views ignore touches by default, and both the tap and the context menu's long press
    // are attached to this one.
    mapImageView_->setUserInteractionEnabled(true);
    mapImageView_->setAccessibilityLabel("Photo Location Map");
    content->addSubview(mapImageView_);

    locationMarkLayer_->setContentsScale(scale);
    locationMarkLayer_->setMasksToBounds(true);
    // Half of the 100-point side, so the mark is clipped to a circle.
    locationMarkLayer_->setCornerRadius(50);
    locationMarkLayer_->setBounds({0, 0, 100, 100});
    locationMarkLayer_->setBackgroundColor(gfx::Color::clear());
    locationMarkLayer_->setZPosition(1);
    mapImageView_->layer()->addSublayer(locationMarkLayer_);

    const auto font = exif_card::namedFont("SofiaSansSemiCondensed-Regular_Medium", 16);
    // Both texts are built with up to three lines. One too long for its frame shrinks to 0.6 of
    // its size at the least, 9.6 points from 16.
    for (const auto& l : {locationLabel_, elevationLabel_}) {
        l->setFont(font, ui::TextStyle::body);
        l->setAdjustsFontForContentSizeCategory(true);
        l->setTextColor(label.withAlphaComponent(0.6));
        l->setNumberOfLines(3);
        l->setAdjustsFontSizeToFitWidth(true);
        l->setMinimumScaleFactor(0.6);
        content->addSubview(l);
    }
    locationLabel_->setTextAlignment(ui::TextAlignment::left);
    elevationLabel_->setTextAlignment(ui::TextAlignment::right);
    numberFormatter_.setLocale(foundation::Locale::current());

    // The interaction is added before the loop below, which looks among the map view's recognisers
    // for a long press. The other way round, the tap would have none to wait for.
    ui::ContextMenuInteraction::make(std::static_pointer_cast<GpsMapCell>(shared_from_this()))->addTo(mapImageView_);
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->setNumberOfTapsRequired(1);
    tapGesture_->setNumberOfTouchesRequired(1);
    tapGesture_->setCancelsTouchesInView(true);
    // The recogniser lives as long as the cell; it must not keep the cell alive.
    GpsMapCell* self = this;
    tapGesture_->addTarget([self](ui::GestureRecognizer& recognizer) { self->handleTapGesture(recognizer); });
    mapImageView_->addGestureRecognizer(tapGesture_);
    // A press held long enough for the context menu is no tap.
    for (const auto& recognizer : mapImageView_->gestureRecognizers()) {
        if (std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recognizer)) tapGesture_->require(recognizer);
    }
}

std::optional<location::Coordinate2D> GpsMapCell::position(const foundation::ValueDictionary& gps) {
    const auto lat = metadataNumber(&gps, "Latitude");
    const auto lon = metadataNumber(&gps, "Longitude");
    // NaN and infinity count as no position. The range is not checked here: a latitude of 95 gets
    // through, and updateLocation() tests it with isValid().
    if (!lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon)) return std::nullopt;
    // The hemisphere comes as a separate text: 33.87 with "S" becomes -33.87, while 151.2 with "E"
    // stays as it is.
    location::Coordinate2D place{*lat, *lon};
    // A reference that is absent or not text reads as north or east.
    if (const foundation::Value* ref = gps.find("LatitudeRef"); ref && ref->ifString() && *ref->ifString() == "S") place.latitude = -place.latitude;
    if (const foundation::Value* ref = gps.find("LongitudeRef"); ref && ref->ifString() && *ref->ifString() == "W") place.longitude = -place.longitude;
    return place;
}

// Changes visibility only; updateLocation() clears the texts, the picture and the coordinates
// itself.
void GpsMapCell::setShown(bool shown) {
    mapImageView_->setHidden(!shown);
    locationMarkLayer_->setHidden(!shown);
    locationLabel_->setHidden(!shown);
    elevationLabel_->setHidden(!shown);
    dividerLine_->setHidden(!shown);
}

std::string GpsMapCell::altitudeText(const foundation::ValueDictionary& gps,
                                     const foundation::NumberFormatter& formatter) {
    const auto altitude = metadataNumber(&gps, "Altitude");
    if (!altitude) return {};
    std::string prefix;
    // Only an integer reference gives an arrow: 1, below sea level in EXIF, points down and any
    // other integer points up. With no reference, or one of another type, the text starts with the
    // metres.
    if (const foundation::Value* ref = gps.find("AltitudeRef"); ref && ref->type() == foundation::Value::Type::Int) {
        prefix = *ref->intValue() == 1 ? "\u25BC\n" : "\u25B2\n";
    }
    // Metres are rounded to two decimals and feet to one, and the feet come from the unrounded
    // altitude: 123.456 gives 123.46 m and 405.0 ft (from 405.039).
    const double meters = std::round(*altitude * 100) / 100;
    const double feet = std::round(*altitude * 3.28084 * 10) / 10;
    return prefix + formatter.string(meters) + " m\n" + formatter.string(feet) + " ft";
}

std::string GpsMapCell::placeText(const location::Placemark& p) {
    std::string first;
    // A point of interest takes the whole first line; street and water names are used only when
    // there is none.
    if (!p.areasOfInterest.empty()) {
        first = p.areasOfInterest.front();
    } else {
        if (p.subThoroughfare) first += *p.subThoroughfare + " ";
        if (p.thoroughfare) first += *p.thoroughfare + " ";
        if (p.inlandWater) first += "| " + *p.inlandWater + " ";
        if (p.ocean) first += "| " + *p.ocean;
    }
    std::string second;
    if (p.subLocality) second += *p.subLocality + ", ";
    if (p.locality) second += *p.locality + ", ";
    if (p.administrativeArea) second += *p.administrativeArea;
    // Both line breaks are written even when parts are missing, so the country keeps to the third
    // line. Number 12, High Street, Soho, London, England gives "12 High Street ", then "Soho,
    // London, England", then the country.
    return first + "\n" + second + "\n" + p.country.value_or("");
}

void GpsMapCell::updateLocation(const foundation::ValueDictionary* gps) {
    // Raised before the position is looked at, so that a call which hides the card also drops the
    // answers still on their way.
    const std::uint64_t generation = ++generation_;
    const auto place = gps ? position(*gps) : std::nullopt;
    if (!place) {
        // No card: nothing of a former photo's place stays on it either.
        setShown(false);
        latitude_ = longitude_ = 0;
        mapImageView_->setImage(nullptr);
        locationLabel_->setText("");
        elevationLabel_->setText("");
        return;
    }
    // Everything is shown first, since the cell may have been hidden for a former photo; the
    // validity check below can then hide the map and the mark alone.
    setShown(true);
    latitude_ = place->latitude;
    longitude_ = place->longitude;

    // The card shows the place afresh: the former photo's map and place go at once.
    mapImageView_->setImage(nullptr);
    locationLabel_->setText("");
    elevationLabel_->setText(altitudeText(*gps, numberFormatter_));
    const location::Coordinate2D coordinate{latitude_, longitude_};
    // A position that is no place on the Earth gets no map and no place, only its altitude.
    if (!coordinate.isValid()) {
        mapImageView_->setHidden(true);
        locationMarkLayer_->setHidden(true);
        return;
    }

    mapSnapshotOptions_.region = maps::CoordinateRegion::withDistances(coordinate, spanMeters, spanMeters);
    const gfx::Size size = mapImageView_->bounds().size;
    // Without a width from layout the picture is taken at 320 by 160, and the view's aspect fill
    // fits it to the frame it gets later.
    mapSnapshotOptions_.size = size.width > 0 ? size : gfx::Size{320, 160};
    mapSnapshotOptions_.appearance = exif_card::isDark(traitCollection()) ? maps::MapAppearance::dark : maps::MapAppearance::light;
    // Both requests hold the cell weakly, so a slow answer does not keep it alive.
    std::weak_ptr<GpsMapCell> weak = std::static_pointer_cast<GpsMapCell>(shared_from_this());
    maps::MapSnapshotter(mapSnapshotOptions_).start([weak, generation](const maps::MapSnapshotter::Snapshot& snapshot) {
        const auto self = weak.lock();
        // An answer counts only while the cell exists, still has the same generation and is in a
        // window.
        if (!self || self->generation_ != generation || !self->window()) return;
        // A failed snapshot leaves no image, and the view's tinted background shows instead.
        self->mapImageView_->setImage(snapshot && *snapshot ? ui::Image::withBitmap((*snapshot)->image()) : nullptr);
    });

    if (const auto direction = metadataNumber(gps, "ImgDirection")) {
        locationMarkLayer_->setShowCompass(true);
        locationMarkLayer_->setNeedsDisplay();
        // Degrees become radians: 90 gives pi / 2, a quarter turn. The cone is drawn opening
        // towards y = 0, so the rotation turns it from there to the photo's direction.
        locationMarkLayer_->setAffineTransform(gfx::AffineTransform::rotation(*direction * std::numbers::pi / 180));
    } else {
        // A former photo's rotation can stay: without the cone the mark is only circles about the
        // layer's centre, which look the same at any angle.
        locationMarkLayer_->setShowCompass(false);
        locationMarkLayer_->setNeedsDisplay();
    }

    location::Geocoder().reverseGeocodeLocation(location::Location(latitude_, longitude_),
                                                [weak, generation](const auto& placemarks) {
                                                    const auto self = weak.lock();
                                                    if (!self || self->generation_ != generation || !self->window()) return;
                                                    if (!placemarks || placemarks->empty()) {
                                                        self->locationLabel_->setText("");
                                                        return;
                                                    }
                                                    self->locationLabel_->setText(placeText(placemarks->front()));
                                                });
}

void GpsMapCell::handleTapGesture(ui::GestureRecognizer& recognizer) {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::rigid);
    app::hapticImpact(generator);
    if (recognizer.state() != ui::GestureRecognizer::State::ended) return;
    const double scale = ui::Screen::main()->scale();
    auto icon = ui::Image::withBitmap(gfx::renderImage({48, 48}, scale, false, [] { drawMapLocationIcon({0, 0, 48, 48}); }));
    auto alert = app::AlertVC::make(
        icon, std::nullopt,
        resources::localizedString("Would you like to view this location in Maps?", "View selected location in Maps alert message."),
        resources::localizedString("View Location", "Alert button title."),
        resources::localizedString("Cancel", "Alert button title."), 36, 0);
    // Made from the coordinates at the time of the tap and captured by value, so the button opens
    // this place even if the cell has since been given another photo.
    const maps::MapItem item({latitude_, longitude_}, resources::localizedString("Photo Location", "/nPhoto Location label for Maps."));
    alert->setButtonHandlers([item] { item.openInMaps(); }, {});
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    // The application's window (the key window; the first one when none is key).
    const auto application = ui::Application::shared();
    auto window = application->keyWindow();
    if (!window && !application->windows().empty()) window = application->windows().front();
    const auto root = window ? window->rootViewController() : nullptr;
    // The alert is presented by the controller that the root already presents; when there is none,
    // no alert appears.
    const auto presenter = root ? root->presentedViewController() : nullptr;
    if (presenter) presenter->present(alert, true);
}

void GpsMapCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    // Layers that back no view animate their changes by default; without this the divider and the
    // mark would slide to their new places.
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    dividerLine_->setFrame({16, h - 1, w - 32, exif_card::onePixel()});
    mapImageView_->setFrame({16, 28, w - 32, 160});
    const auto b = mapImageView_->bounds();
    // Only the position is set, because the mark may be rotated, and the frame of a rotated layer
    // is its bounding box rather than its own size.
    locationMarkLayer_->setPosition({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    layers::Transaction::commit();
    locationMarkLayer_->setNeedsDisplay();
    // On a card 390 wide the place runs from 24 to 282 and the altitude from 314 to 366, with 32
    // between them. Both start 14 below the map, which ends at 188.
    locationLabel_->setFrame({24, 202, std::max(0.0, w - 24 - 108), 66});
    elevationLabel_->setFrame({w - 24 - 52, 202, 52, 66});
}

void GpsMapCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    // Answers for the photo leaving the cell are dropped from now on, not just from the next
    // updateLocation().
    ++generation_;
    locationLabel_->setText("");
    elevationLabel_->setText("");
    mapImageView_->setImage(nullptr);
}

void GpsMapCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    // The hairline colour is worked out from the traits at the time of the call, so it has to be
    // set again when light and dark change.
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle)
        dividerLine_->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
}
