/*
 * Runs the metadata panel as a collection view of fixed items in section 0, with three buttons
 * laid over it. The panel keeps no copy of the current page. Sizes, cells and in-place updates
 * each ask the weakly held delegate for it again, so they follow whatever page is current at that
 * moment. Two flags steer the rest: one tells whether the cards are on display and decides which
 * drags may start, the other whether the full table is open and decides its height. Cell types
 * must be registered in loadView before a cell is dequeued, since the dequeued cells are cast
 * without a check.
 */
#include "camera_roll/ExifViewVC.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/SharedBlurEffects.h"
#include "artwork/ButtonGlyphs.h"
#include "camera_roll/ExifSummaryCell.h"
#include "camera_roll/GpsMapCell.h"
#include "camera_roll/HistogramCell.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

namespace exif_view_vc {

// The values are the item parts of the index paths, so they fix the order of the cards from top to
// bottom. Both sizeForItem and cellForItem switch on them and must agree on a changed or added
// value.
enum Item : int { basicInfo = 0, summary = 1, histogram = 2, locationItem = 3, fullExif = 4 };

// Draws into a square bitmap of the given side in points at the main screen's scale. Template
// rendering keeps only the shape's opacity, so the colour on screen comes from the button's tint
// and not from the draw function.
std::shared_ptr<ui::Image> glyph(double side, void (*draw)(const gfx::Rect&)) {
    return ui::Image::withBitmap(gfx::renderImage({side, side}, ui::Screen::main()->scale(), false, [&] { draw({0, 0, side, side}); }))
        ->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
}

// Moves each edge outwards by the given distance, so the size grows by twice that. A 40 by 40
// frame at x 19 grown by 10 runs from x 9 to 69.
gfx::Rect grown(const gfx::Rect& r, double dx, double dy) {
    return {r.origin.x - dx, r.origin.y - dy, r.size.width + 2 * dx, r.size.height + 2 * dy};
}

// The left and top edges belong to the rectangle, the right and bottom edges do not, so a point on
// the border of two adjoining rectangles falls into just one.
bool contains(const gfx::Rect& r, gfx::Point p) {
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

}  // namespace exif_view_vc

std::shared_ptr<ExifViewVC> ExifViewVC::make() { return std::make_shared<ExifViewVC>(); }

// The recognizer and the buttons exist from construction on, before the view is loaded, so the
// methods that touch them need no null checks.
ExifViewVC::ExifViewVC()
    : panGestureRecognizer_(std::make_shared<ui::PanGestureRecognizer>()), closeButton_(ExifButton::make()),
      deleteButton_(ExifButton::make()), darkrooomButton_(ExifButton::make()) {}

ExifViewVC::~ExifViewVC() { foundation::logMessage(foundation::LogLevel::Debug, "EXIF DEINIT"); }

void ExifViewVC::loadView() {
    ui::CollectionViewController::loadView();
    const auto view = collectionView();
    view->setInsetsLayoutMarginsFromSafeArea(false);
    view->setClipsToBounds(true);
    view->layer()->setCornerCurve(layers::CornerCurve::continuous);
    view->layer()->setCornerRadius(16);
    // On a phone only the two top corners are rounded; on other devices the mask is left alone.
    if (app::isPhone()) view->layer()->setMaskedCorners(layers::minXMinYCorner | layers::maxXMinYCorner);
    const auto windows = ui::Application::shared()->windows();
    // There may be no window yet when the view loads; the indicator inset then counts no safe
    // area. With a bottom safe area of 34 the indicator ends 56 points above the edge.
    const double bottom = windows.empty() ? 0 : windows.front()->safeAreaInsets().bottom;
    view->verticalScrollIndicatorInsets = {16, 0, bottom + 22, 0};
    view->contentInsetAdjustmentBehavior = ui::ContentInsetAdjustmentBehavior::never;
    view->setContentInset({0, 0, 60, 0});
    view->setOpaque(false);
    view->setScrollEnabled(false);
    view->setAccessibilityLabel("Metadata Panel");
    view->registerCell([] { return BasicInfoCell::make(); }, BasicInfoCell::reuseIdentifier);
    view->registerCell([] { return ExifSummaryCell::make(); }, ExifSummaryCell::reuseIdentifier);
    view->registerCell([] { return HistogramCell::make(); }, HistogramCell::reuseIdentifier);
    view->registerCell([] { return GpsMapCell::make(); }, GpsMapCell::reuseIdentifier);
    view->registerCell([] { return FullExifCell::make(); }, FullExifCell::reuseIdentifier);
    applyAppearance(true);
}

void ExifViewVC::applyAppearance(bool builtNow) {
    const auto view = collectionView();
    const bool dark = traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    // The photo shows through the panel blurred, in the style's own material.
    view->setBackgroundView(ui::VisualEffectView::make(dark ? app::darkBlurEffect() : app::lightBlurEffect()));
    if (dark) {
        view->setBackgroundColor(gfx::Color::fromWhite(0, 0.7));
        view->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.08));
    } else {
        view->setBackgroundColor(gfx::Color::fromWhite(0.95, builtNow ? 0.6 : 0.9));
        view->layer()->setBorderColor(gfx::Color::fromWhite(0, 0.2));
    }
    view->layer()->setBorderWidth(0.5);
}

void ExifViewVC::viewDidLoad() {
    ui::CollectionViewController::viewDidLoad();
    setUpButtons();
}

void ExifViewVC::setUpButtons() {
    const auto view = collectionView();
    // The cards' lines have fixed heights: their text stops growing at the largest size below
    // the accessibility sizes but one.
    const auto device = ui::Device::current();
    if (device && device->isSystemVersionAtLeast(15))
        this->view()->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    const auto self = std::static_pointer_cast<ExifViewVC>(sharedThis());
    // The controller owns the buttons and the buttons keep these handlers. A strong capture would
    // close a cycle, and neither would ever be freed.
    std::weak_ptr<ExifViewVC> weak = self;
    closeButton_->setImage(exif_view_vc::glyph(32, drawCloseButtonIcon));
    closeButton_->setTintColor(gfx::Color::secondaryLabel());
    closeButton_->setAccessibilityLabel("Close Camera Roll");
    closeButton_->setDidPressCloseButton([weak] {
        if (const auto s = weak.lock()) s->closeButtonPressed();
    });
    deleteButton_->setImage(exif_view_vc::glyph(32, drawDeleteButtonIcon));
    deleteButton_->setImageEdgeInsets({5, 4, 5.5, 4});
    deleteButton_->setTintColor(gfx::Color::secondaryLabel());
    deleteButton_->setAccessibilityLabel("Delete Photo");
    // The delegate is looked up at the press and not when the handler is set, so one assigned
    // later still gets the call. With the controller or the delegate gone, the press does nothing.
    deleteButton_->setDidPressCloseButton([weak] {
        const auto s = weak.lock();
        if (const auto d = s ? s->delegate_.lock() : nullptr) d->deleteCurrentAsset();
    });
    darkrooomButton_->setImage(exif_view_vc::glyph(40, drawRederezoIcon));
    darkrooomButton_->setImageEdgeInsets({5, 4, 3, 4});
    darkrooomButton_->setTintColor(gfx::Color::secondaryLabel());
    // Starts hidden; updateExternalEditorButton at the end of this method shows it if the editor
    // can be opened.
    darkrooomButton_->setHidden(true);
    darkrooomButton_->setAccessibilityLabel("Rederezo Button");
    darkrooomButton_->setDidPressCloseButton([weak] {
        const auto s = weak.lock();
        if (const auto d = s ? s->delegate_.lock() : nullptr) d->openInRederezo();
    });
    // As subviews of the collection view the buttons share its coordinate space, which
    // gestureRecognizerShouldBegin relies on when it compares a touch with their frames.
    for (const auto& b : {closeButton_, deleteButton_, darkrooomButton_}) view->addSubview(b);
    layOutButtons();
    updateExternalEditorButton();
}

// Places the buttons by hand from the current width, so it has to run again after each layout
// pass. At a width of 390 the left edges are at 19, 334 and 175 for the close, delete and editor
// buttons.
void ExifViewVC::layOutButtons() {
    const double top = app::isPhone() ? 69 : 61;
    const double w = view()->bounds().size.width;
    closeButton_->setFrame({19, top, 40, 40});
    deleteButton_->setFrame({w - 16 - 40, top, 40, 40});
    darkrooomButton_->setFrame({w / 2 - 20, top, 40, 40});
}

void ExifViewVC::viewDidLayoutSubviews() {
    ui::CollectionViewController::viewDidLayoutSubviews();
    layOutButtons();
}

// Without an identifier the result is the bare scheme, which editorPresent uses as a probe. With
// one, the asset id is percent-encoded so that characters such as an ampersand cannot break up the
// query.
std::optional<foundation::URL> ExifViewVC::editorURL(const std::string& identifier) {
    std::string text = std::string(rederezoScheme) + "://";
    if (!identifier.empty()) text += "edit_asset?id=" + foundation::URL::percentEncode(identifier) + "&source=orvela";
    return foundation::URL::parse(text);
}

// A root address that fails to parse counts as no editor.
bool ExifViewVC::editorPresent() {
    const auto root = editorURL();
    return root && ui::Application::shared()->canOpenURL(*root);
}

void ExifViewVC::updateExternalEditorButton() { darkrooomButton_->setHidden(!editorPresent()); }

void ExifViewVC::hideButtons() {
    for (const auto& b : {closeButton_, deleteButton_, darkrooomButton_}) b->setAlpha(0);
}

// Visibility while hiding and showing goes through alpha alone. The hidden flag of the editor
// button stays as updateExternalEditorButton set it, so showing the buttons does not bring it up
// when no editor is present.
void ExifViewVC::showButtons() {
    for (const auto& b : {closeButton_, deleteButton_, darkrooomButton_}) b->setAlpha(1);
}

// The delegate is checked before the haptic tap, so a press that cannot close anything gives no
// feedback.
void ExifViewVC::closeButtonPressed() {
    const auto d = delegate_.lock();
    if (!d) return;
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    d->dismissCameraRoll();
}

// Updates the cells in place, without a reload. A cell that is not on screen comes back null and
// is skipped; it gets its content from cellForItem when it is next requested. Without a page the
// histogram is cleared by a null image.
void ExifViewVC::refreshHistogramAndFullExifCells() {
    if (!shouldDisplayCells_) return;
    const auto view = collectionView();
    const auto d = delegate_.lock();
    const auto page = d ? d->exifCurrentPage() : std::nullopt;
    if (const auto cell = std::dynamic_pointer_cast<HistogramCell>(view->cellForItem({0, exif_view_vc::histogram}))) {
        cell->showHistogram(page ? page->exifImage : nullptr);
    }
    if (const auto cell = std::dynamic_pointer_cast<FullExifCell>(view->cellForItem({0, exif_view_vc::fullExif}))) cell->closeFullExifIfOpen();
}

// Renews only the depth and heat map flags and leaves the date and badges alone. Without a current
// page both flags are false.
void ExifViewVC::updateBasicInfoCell() {
    const auto d = delegate_.lock();
    const auto cell = std::dynamic_pointer_cast<BasicInfoCell>(collectionView()->cellForItem({0, exif_view_vc::basicInfo}));
    if (!cell || !d) return;
    const auto page = d->exifCurrentPage();
    cell->updateDepthButtons(page && page->hasDepthMaps, page && page->hasHeatMap);
}

void ExifViewVC::pageMetadataDidArrive() {
    // An open full table keeps its rows; a collapsed panel hands its cards out when it expands.
    if (!isViewLoaded() || !shouldDisplayCells_ || shouldDisplayFullExif_) return;
    // A reload asks for sizes as well as cells, so the location card can gain its height once the
    // metadata brings a position.
    collectionView()->reloadData();
}

// A card that does not apply gets a zero size instead of being left out, which keeps the item
// numbers the same for every page.
std::optional<gfx::Size> ExifViewVC::sizeForItem(ui::CollectionView& view, ui::CollectionViewFlowLayout&,
                                                 const ui::IndexPath& indexPath) {
    const double w = view.bounds().size.width;
    const auto d = delegate_.lock();
    const auto page = d ? d->exifCurrentPage() : std::nullopt;
    // The kind of asset may still be unknown. Only a definite "not a photo" counts as video, so
    // the histogram and the full table keep their height until the kind is known.
    const bool knownVideo = page && page->isPhoto && !*page->isPhoto;
    switch (indexPath.item) {
        case exif_view_vc::basicInfo: return gfx::Size{w, BasicInfoCell::height};
        case exif_view_vc::summary: return gfx::Size{w, ExifSummaryCell::height};
        case exif_view_vc::histogram: return (!d || knownVideo) ? gfx::Size{0, 0} : gfx::Size{w, HistogramCell::height};
        case exif_view_vc::locationItem: {
            // A card only for a position: a GPS block whose coordinates are missing or not
            // numbers (NaN) has no place to show.
            const foundation::Value* gps = page && page->exifDictionary ? page->exifDictionary->find("{GPS}") : nullptr;
            const bool hasPosition = gps && gps->ifDictionary() && GpsMapCell::position(*gps->ifDictionary());
            return hasPosition ? gfx::Size{w, GpsMapCell::height} : gfx::Size{0, 0};
        }
        case exif_view_vc::fullExif:
            if (!d || knownVideo) return gfx::Size{0, 0};
            // The open table is as tall as the panel itself, so scrolling it to the top in
            // fullExifCellToggled fills the whole view.
            return gfx::Size{w, shouldDisplayFullExif_ ? view.bounds().size.height : FullExifCell::height};
        default: return gfx::Size{0, 0};
    }
}

std::shared_ptr<ui::CollectionViewCell> ExifViewVC::cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    const auto d = delegate_.lock();
    const auto page = d ? d->exifCurrentPage() : std::nullopt;
    // Points into the local page, so it is valid only until this method returns. The full table
    // therefore receives its own copy of the dictionary below.
    const foundation::ValueDictionary* metadata = page && page->exifDictionary ? &*page->exifDictionary : nullptr;
    const auto self = std::static_pointer_cast<ExifViewVC>(sharedThis());
    switch (indexPath.item) {
        case exif_view_vc::basicInfo: {
            auto cell = std::static_pointer_cast<BasicInfoCell>(view.dequeueReusableCell(BasicInfoCell::reuseIdentifier, indexPath));
            cell->updateDateAndBadges(page ? page->creationDate : std::nullopt, d ? d->fileTypeBadges() : std::nullopt);
            if (d) cell->updateDepthButtons(page && page->hasDepthMaps, page && page->hasHeatMap);
            cell->setDelegate(self);
            return cell;
        }
        case exif_view_vc::summary: {
            auto cell = std::static_pointer_cast<ExifSummaryCell>(view.dequeueReusableCell(ExifSummaryCell::reuseIdentifier, indexPath));
            // The size counts as unknown when there is no page. The last argument is true for a
            // photo and also for an asset whose kind is not yet known, matching sizeForItem.
            if (d) cell->configure(metadata, page ? page->assetFileSize : 0, !page, !(page && page->isPhoto && !*page->isPhoto));
            return cell;
        }
        case exif_view_vc::histogram: {
            auto cell = std::static_pointer_cast<HistogramCell>(view.dequeueReusableCell(HistogramCell::reuseIdentifier, indexPath));
            cell->showHistogram(page ? page->exifImage : nullptr);
            return cell;
        }
        case exif_view_vc::locationItem: {
            auto cell = std::static_pointer_cast<GpsMapCell>(view.dequeueReusableCell(GpsMapCell::reuseIdentifier, indexPath));
            const foundation::Value* gps = metadata ? metadata->find("{GPS}") : nullptr;
            // Null is passed when the block is absent or is not a dictionary, so a reused cell
            // does not keep the previous photo's location.
            cell->updateLocation(gps ? gps->ifDictionary() : nullptr);
            return cell;
        }
        // The full table is the default case, so every path returns a cell.
        default: {
            auto cell = std::static_pointer_cast<FullExifCell>(view.dequeueReusableCell(FullExifCell::reuseIdentifier, indexPath));
            cell->setExifDictionary(metadata ? std::optional<foundation::ValueDictionary>(*metadata) : std::nullopt);
            cell->setDelegate(self);
            return cell;
        }
    }
}

// Decides only about the panel's own pan; other recognizers may always begin. Content scrolled
// down refuses the pan. With the cards on display only a downward drag starts it, otherwise only
// an upward one that begins clear of the buttons.
bool ExifViewVC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != panGestureRecognizer_.get()) return true;
    const auto view = collectionView();
    if (view->contentOffset().y > 0) return false;
    if (shouldDisplayCells_) return panGestureRecognizer_->velocity(view.get()).y > 0;
    const auto t = panGestureRecognizer_->translation(recognizer.view().get());
    // The drag must go up and be steeper than 45 degrees: a translation of (3, -10) passes, while
    // (12, -10) and (10, -10) do not.
    if (!(t.y < 0 && std::abs(t.x) < std::abs(t.y))) return false;
    const auto p = recognizer.location(view.get());
    // Touches close to a button are left to the button. The margin is 10 points on each side, and
    // 20 to the left and right of the editor button. It applies even while that button is hidden,
    // as its frame is still set.
    if (exif_view_vc::contains(exif_view_vc::grown(closeButton_->frame(), 10, 10),
                               p) || exif_view_vc::contains(exif_view_vc::grown(deleteButton_->frame(), 10, 10), p) ||
        exif_view_vc::contains(exif_view_vc::grown(darkrooomButton_->frame(), 20, 10), p))
        return false;
    if (const auto cell = std::dynamic_pointer_cast<BasicInfoCell>(view->cellForItem({0, exif_view_vc::basicInfo}))) {
        // The first card has the last word, with the touch in its own coordinates. If that cell is
        // not available the pan may begin.
        return cell->panelDragMayBeginAt(recognizer.location(cell.get()));
    }
    return true;
}

void ExifViewVC::depthValueChanged(int kind, float value) {
    foundation::logMessage(foundation::LogLevel::Debug,
                           foundation::CFormat::format("Depth Value Changed: %d %g", kind, static_cast<double>(value)));
    if (const auto d = delegate_.lock()) d->depthRequest(kind, value);
}

void ExifViewVC::fullExifCellToggled(bool open) {
    // The flag must change before the layout is invalidated, because sizeForItem reads it. Laying
    // out at once then gives the scroll below the new height to aim at.
    shouldDisplayFullExif_ = open;
    const auto view = collectionView();
    collectionViewLayout()->invalidateLayout();
    view->layoutIfNeeded();
    std::weak_ptr<ExifViewVC> weak = std::static_pointer_cast<ExifViewVC>(sharedThis());
    ui::View::animate(0.5, 0, 0.8, 0, ui::ViewAnimationOptions::curveEaseOut, [weak, open] {
        const auto self = weak.lock();
        if (!self) return;
        // The scroll's own animation is off so that the surrounding animation block drives the
        // movement.
        self->collectionView()->scrollToItem({0, exif_view_vc::fullExif}, open ? ui::CollectionViewScrollPosition::top
                                                                 : ui::CollectionViewScrollPosition::bottom, false);
    }, [weak, open](bool) {
        const auto self = weak.lock();
        if (!self) return;
        if (open) {
            // While the table is open the outer view stops scrolling. The view may have left its
            // window by the time the animation ends; the setting is then left as it was. Closing
            // turns scrolling on in either case.
            if (self->view()->window()) self->collectionView()->setScrollEnabled(false);
        } else {
            self->collectionView()->setScrollEnabled(true);
        }
    });
}

void ExifViewVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::CollectionViewController::traitCollectionDidChange(previous);
    // Other trait changes, such as text size, arrive here too; only a change of style, or the
    // first call without previous traits, goes further.
    if (!isViewLoaded() || (previous && previous->userInterfaceStyle == traitCollection().userInterfaceStyle)) return;
    // The first traits the panel is told of are those it was built in: it keeps its first look
    // until the style changes.
    applyAppearance(!previous);
    const auto view = collectionView();
    // The location card, if on screen, is given the same GPS block again after a style change; the
    // other cards are not touched here.
    if (const auto cell = std::dynamic_pointer_cast<GpsMapCell>(view->cellForItem({0, exif_view_vc::locationItem}))) {
        const auto d = delegate_.lock();
        const auto page = d ? d->exifCurrentPage() : std::nullopt;
        const foundation::Value* gps = page && page->exifDictionary ? page->exifDictionary->find("{GPS}") : nullptr;
        cell->updateLocation(gps ? gps->ifDictionary() : nullptr);
    }
}
