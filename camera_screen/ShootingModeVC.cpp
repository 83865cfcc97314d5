/*
 * Runs the five-wheel quick-settings panel: geotagging, file format, shooting mode, grid and
 * level. Static functions turn camera capabilities and a mode into row lists, and rows into modes
 * and formats. A row the user picks arrives in didSelectRow, is written to the settings and goes
 * to the owner or to the shared mode and format models. Changes made elsewhere come back through
 * the models' observers and move the wheels. The row lists must be rebuilt before a wheel reloads,
 * because the wheels read their counts and tiles from them.
 */
#include "camera_screen/ShootingModeVC.h"

#include "common/AlertVC.h"
#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/OrientationMapping.h"
#include "artwork/QuickSettingsGeoGridLevelTiles.h"
#include "camera_screen/QuickSettingsTileView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"
#include "platform/location/LocationManager.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterpolatingMotionEffect.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/MotionEffectGroup.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "common/KeptShootingModes.h"
#include "common/SettingsKey.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace shooting_mode_vc {

using Tile = QuickSettingsTileViewType;

// The side of a tile in points. The wheels use it as row height and component width too, so a tile
// fills its row exactly.
constexpr double kTileSize = 56;

// The status is read afresh on each call, so a change made in the system settings counts at the
// next call. A status not yet determined counts as not granted.
bool locationGranted() {
    const auto status = location::LocationManager::make()->authorizationStatus();
    return status == location::AuthorizationStatus::authorizedWhenInUse ||
           status == location::AuthorizationStatus::authorizedAlways;
}

// Whether the mode's format list is a still list (single shot, the self-timers and bracket): in
// those lists the RAW row of a camera without HEIF is plain RAW.
bool isStillList(ShootingMode mode) {
    switch (mode) {
        case ShootingMode::singleShot:
        case ShootingMode::timer5:
        case ShootingMode::timer10:
        case ShootingMode::timer30:
        case ShootingMode::bracket: return true;
        case ShootingMode::burst:
        case ShootingMode::livePhoto:
        case ShootingMode::depth:
        case ShootingMode::dualPhoto: return false;
    }
    // Reached only by a value cast from a number that names no mode; such a value is treated as
    // not still.
    return false;
}

}  // namespace shooting_mode_vc

// ---- Row lists ------------------------------------------------------------------------------------

std::vector<shooting_mode_vc::Tile> ShootingModeVC::shootingModeRows(const Capabilities& c) {
    // These six rows come first whatever the camera supports, so their indices stay fixed.
    // showShootingModeAndFormat relies on single shot being row 4; a row inserted before it would
    // move that fallback.
    std::vector<shooting_mode_vc::Tile> rows{shooting_mode_vc::Tile::shotModeBracket,
                           shooting_mode_vc::Tile::shotModeTimerIconThirtySeconds,
                           shooting_mode_vc::Tile::shotModeTimerIconTenSeconds,
                           shooting_mode_vc::Tile::shotModeTimerIconFiveSeconds,
                           shooting_mode_vc::Tile::shotModeIconSingle,
                           shooting_mode_vc::Tile::shotModeIconBurst};
    if (c.isLivePhotoSupported) rows.push_back(shooting_mode_vc::Tile::shotModeLivePhoto);
    if (c.isDepthSupported) rows.push_back(shooting_mode_vc::Tile::shotModeDepth);
    // A dual-camera device on its back camera gets the row even while dual photo is not reported
    // as supported.
    if (c.isDualPhotoSupported || (c.isDualCameraDevice && c.isBackCamera)) rows.push_back(shooting_mode_vc::Tile::shotModeDualPhoto);
    return rows;
}

// Builds the format wheel's rows from the top down for one mode. Plain RAW and RAW with a JPEG
// share one row, as do the two ProRAW formats; fileFormat settles which is meant. A burst with
// HEIF and RAW support, for example, lists JPG, HEIF, RAW. A value that names no mode yields an
// empty list.
std::vector<shooting_mode_vc::Tile> ShootingModeVC::fileFormatRows(ShootingMode mode,
    const Capabilities& c) {
    std::vector<shooting_mode_vc::Tile> rows;
    // Appends to the rows already listed, so each case has to assign its fixed rows before calling
    // it. Without HEIF support it adds nothing, whatever hi says.
    const auto heif = [&](bool hi) {
        if (!c.isHEIFSupported) return;
        rows.push_back(shooting_mode_vc::Tile::fileFormatHEIF);
        if (hi) rows.push_back(shooting_mode_vc::Tile::fileFormatHEIFHI);
    };
    switch (mode) {
        case ShootingMode::burst:
            rows = {shooting_mode_vc::Tile::fileFormatJPG};
            heif(false);
            if (c.isRawSupported) rows.push_back(shooting_mode_vc::Tile::fileFormatRAW);
            break;
        case ShootingMode::bracket:
            rows = {shooting_mode_vc::Tile::fileFormatJPG, shooting_mode_vc::Tile::fileFormatJPGHI};
            heif(true);
            if (c.isRawSupported) rows.push_back(shooting_mode_vc::Tile::fileFormatRAW);
            // Bracket asks for the back camera as well, while the single-shot and timer list below
            // asks for ProRAW support alone.
            if (c.isProRawSupported && c.isBackCamera) rows.push_back(shooting_mode_vc::Tile::fileFormatPRORAW);
            break;
        case ShootingMode::livePhoto:
            rows = {shooting_mode_vc::Tile::fileFormatJPG};
            heif(false);
            break;
        case ShootingMode::depth:
            rows = {shooting_mode_vc::Tile::fileFormatJPG};
            if (c.isHEIFSupported) rows.push_back(c.isDepthSupported ? shooting_mode_vc::Tile::fileFormatHEIF : shooting_mode_vc::Tile::fileFormatJPGHI);
            break;
        case ShootingMode::dualPhoto:
            rows = {shooting_mode_vc::Tile::fileFormatJPG, shooting_mode_vc::Tile::fileFormatJPGHI};
            heif(true);
            break;
        case ShootingMode::singleShot:
        case ShootingMode::timer5:
        case ShootingMode::timer10:
        case ShootingMode::timer30:
            rows = {shooting_mode_vc::Tile::fileFormatTIFF, shooting_mode_vc::Tile::fileFormatPNG,
                    shooting_mode_vc::Tile::fileFormatJPG, shooting_mode_vc::Tile::fileFormatJPGHI};
            heif(true);
            if (c.isRawSupported) rows.push_back(shooting_mode_vc::Tile::fileFormatRAW);
            if (c.isProRawSupported) rows.push_back(shooting_mode_vc::Tile::fileFormatPRORAW);
            break;
    }
    return rows;
}

// Gives the mode a tile stands for. Tiles of the other wheels give none, which callers take as a
// reason to leave the selection alone.
std::optional<ShootingMode> ShootingModeVC::shootingMode(shooting_mode_vc::Tile tile) {
    switch (tile) {
        case shooting_mode_vc::Tile::shotModeBracket: return ShootingMode::bracket;
        case shooting_mode_vc::Tile::shotModeTimerIconThirtySeconds: return ShootingMode::timer30;
        case shooting_mode_vc::Tile::shotModeTimerIconTenSeconds: return ShootingMode::timer10;
        case shooting_mode_vc::Tile::shotModeTimerIconFiveSeconds: return ShootingMode::timer5;
        case shooting_mode_vc::Tile::shotModeIconSingle: return ShootingMode::singleShot;
        case shooting_mode_vc::Tile::shotModeIconBurst: return ShootingMode::burst;
        case shooting_mode_vc::Tile::shotModeLivePhoto: return ShootingMode::livePhoto;
        case shooting_mode_vc::Tile::shotModeDepth: return ShootingMode::depth;
        case shooting_mode_vc::Tile::shotModeDualPhoto: return ShootingMode::dualPhoto;
        default: return std::nullopt;
    }
}

// The slot under which a mode's last format is kept. It comes from the mode's facts and not from
// the row index, so kept formats stay with their mode when a camera offers fewer rows.
std::optional<int> ShootingModeVC::formatSlot(shooting_mode_vc::Tile tile) {
    const auto mode = shootingMode(tile);
    if (!mode) return std::nullopt;
    return shooting_mode::facts(*mode).wheelSlot;
}

// Turns a tapped format row into the format to shoot. For the RAW and ProRAW rows the rawJPEG
// setting chooses the variant with a companion file. With rawJPEG on and no HEIF support, the RAW
// row means raw in single shot but rawPlus in burst.
std::optional<FileFormat> ShootingModeVC::fileFormat(shooting_mode_vc::Tile tile, ShootingMode mode,
                                                     const Capabilities& c, bool rawJPEG) {
    switch (tile) {
        case shooting_mode_vc::Tile::fileFormatJPG: return FileFormat::jpg;
        case shooting_mode_vc::Tile::fileFormatJPGHI: return FileFormat::jpgHigh;
        case shooting_mode_vc::Tile::fileFormatTIFF: return FileFormat::tiff;
        case shooting_mode_vc::Tile::fileFormatPNG: return FileFormat::png;
        case shooting_mode_vc::Tile::fileFormatHEIF: return FileFormat::heif;
        case shooting_mode_vc::Tile::fileFormatHEIFHI: return FileFormat::heifHigh;
        case shooting_mode_vc::Tile::fileFormatRAW: {
            if (shooting_mode_vc::isStillList(mode) && !c.isHEIFSupported) return FileFormat::raw;
            return rawJPEG ? FileFormat::rawPlus : FileFormat::raw;
        }
        case shooting_mode_vc::Tile::fileFormatPRORAW: return rawJPEG ? FileFormat::proRawPlus : FileFormat::proRaw;
        default: return std::nullopt;
    }
}

// The way back from a format to its row. It loses the raw variant on purpose: raw and rawPlus both
// find the RAW row, so a change between them does not move the wheel.
std::optional<ShootingModeVC::Tile> ShootingModeVC::fileFormatTile(FileFormat format) {
    switch (format) {
        case FileFormat::jpg: return shooting_mode_vc::Tile::fileFormatJPG;
        case FileFormat::jpgHigh: return shooting_mode_vc::Tile::fileFormatJPGHI;
        case FileFormat::tiff: return shooting_mode_vc::Tile::fileFormatTIFF;
        case FileFormat::png: return shooting_mode_vc::Tile::fileFormatPNG;
        case FileFormat::raw:
        case FileFormat::rawPlus: return shooting_mode_vc::Tile::fileFormatRAW;
        case FileFormat::heif: return shooting_mode_vc::Tile::fileFormatHEIF;
        case FileFormat::heifHigh: return shooting_mode_vc::Tile::fileFormatHEIFHI;
        case FileFormat::proRaw:
        case FileFormat::proRawPlus: return shooting_mode_vc::Tile::fileFormatPRORAW;
    }
    return std::nullopt;
}

// Decides which format a newly chosen mode starts with, from the number last kept for it. An empty
// result means that the format in use stays, and is not an error. With rawJPEG on, a stored proRaw
// in single shot becomes proRawPlus where ProRAW is supported, and otherwise HEIF or JPG.
std::optional<FileFormat> ShootingModeVC::restoredFileFormat(ShootingMode mode, std::optional<std::int64_t> stored,
                                                             const Capabilities& c, bool rawJPEG) {
    using F = FileFormat;
    // The default where nothing is stored or the camera cannot take what is stored.
    const F D = c.isHEIFSupported ? F::heif : F::jpg;
    // The stored raw variant is not trusted: the present rawJPEG setting picks between plain and
    // companion, so a setting changed since the format was kept takes effect here.
    const F raw = rawJPEG ? F::rawPlus : F::raw;
    const F proRAW = rawJPEG ? F::proRawPlus : F::proRaw;
    if (!stored) return D;
    // A stored number that names no format leaves the format as it is.
    if (file_format::rawValue(file_format::fromNumber(*stored)) != *stored) return std::nullopt;
    const F value = file_format::fromNumber(*stored);
    // Each mode's list has a JPG row, so a stored JPG holds for any mode and needs no capability
    // check.
    if (value == F::jpg) return F::jpg;
    switch (mode) {
        case ShootingMode::bracket:
        case ShootingMode::timer30:
        case ShootingMode::timer10:
        case ShootingMode::timer5:
        case ShootingMode::singleShot:
            switch (value) {
                case F::jpg: return F::jpg;
                case F::jpgHigh: return F::jpgHigh;
                case F::tiff:
                case F::png:
                    // Bracket has no TIFF or PNG row, so such a number leaves the format in use
                    // alone.
                    if (mode == ShootingMode::bracket) return std::nullopt;
                    return value;
                case F::raw:
                case F::rawPlus: return c.isRawSupported ? raw : D;
                case F::heif: return D;
                case F::heifHigh: return c.isHEIFSupported ? F::heifHigh : F::jpg;
                case F::proRaw:
                case F::proRawPlus: return c.isProRawSupported ? proRAW : D;
            }
            return std::nullopt;
        case ShootingMode::burst:
            // A burst takes either raw variant or HEIF here. Any other stored format, such as
            // TIFF, has no row in its list and leaves the format as it is.
            if (file_format::isBayerRaw(value)) return c.isRawSupported ? raw : D;
            if (value == F::heif) return c.isHEIFSupported ? F::heif : D;
            return std::nullopt;
        case ShootingMode::livePhoto:
        case ShootingMode::depth:
            if (value == F::heif) return c.isHEIFSupported ? F::heif : D;
            return std::nullopt;
        case ShootingMode::dualPhoto:
            // JPGHI needs no capability, unlike the two HEIF formats below, which fall back to the
            // default.
            if (value == F::jpgHigh) return F::jpgHigh;
            if (value == F::heif) return c.isHEIFSupported ? F::heif : D;
            if (value == F::heifHigh) return c.isHEIFSupported ? F::heifHigh : D;
            return std::nullopt;
    }
    return std::nullopt;
}

// ---- Construction ---------------------------------------------------------------------------------

ShootingModeVC::ShootingModeVC(gfx::Size size)
    : viewSize_(size),
      picker1_(ui::PickerView::make()),
      picker2_(ui::PickerView::make()),
      picker3_(ui::PickerView::make()),
      picker4_(ui::PickerView::make()),
      picker5_(ui::PickerView::make()),
      longPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()),
      settings_(defaults::UserDefaults::standard()) {}

// Sets the transform outright and does not multiply it, so repeated calls do not shrink the wheels
// further. toggleLabels and animateFileFormatChange write the same transform and finish at
// identity.
void ShootingModeVC::setWheelsShrunk(bool shrunk) {
    const auto transform = shrunk ? gfx::AffineTransform::scaling(0.8, 0.8) : gfx::AffineTransform::identity();
    for (const auto& picker : {picker1_, picker2_, picker3_, picker4_, picker5_})
        if (picker) picker->setTransform(transform);
}

// Changes the alpha alone; the wheel's selection and its handling of touches stay as they are.
void ShootingModeVC::setShootingModeWheelDimmed(bool dimmed) {
    if (picker3_) picker3_->setAlpha(dimmed ? 0.5 : 1.0);
}

// The wheels are detached first, so that one still held elsewhere cannot call back into a panel
// that is gone.
ShootingModeVC::~ShootingModeVC() {
    delegate_.reset();
    for (const auto& picker : {picker1_, picker2_, picker3_, picker4_, picker5_}) {
        picker->setDelegate(nullptr);
        picker->setDataSource(nullptr);
    }
    // The centre may already be gone when the panel goes at the process's end.
    if (const auto center = notificationCenter_.lock(); center && becameActiveObserver_.isValid())
        center->removeObserver(becameActiveObserver_);
}

// Narrows the base class's shared pointer. The cast needs no check because the object is this
// panel itself.
std::shared_ptr<ShootingModeVC> ShootingModeVC::sharedThis() {
    return std::static_pointer_cast<ShootingModeVC>(ui::ViewController::sharedThis());
}

// Stores the flags and nothing more. Wheels already loaded keep their rows until the lists are
// rebuilt and the wheels reloaded.
void ShootingModeVC::setCapabilities(const Capabilities& c) {
    isDualCameraDevice_ = c.isDualCameraDevice;
    isDepthSupported_ = c.isDepthSupported;
    isDualPhotoSupported_ = c.isDualPhotoSupported;
    isLivePhotoSupported_ = c.isLivePhotoSupported;
    isRawSupported_ = c.isRawSupported;
    isProRawSupported_ = c.isProRawSupported;
    isHEIFSupported_ = c.isHEIFSupported;
    isBackCamera_ = c.isBackCamera;
}

ShootingModeVC::Capabilities ShootingModeVC::capabilities() const {
    // The values are matched by position, so this order must follow the fields of Capabilities. As
    // all are flags, a swapped pair would still compile and offer the wrong rows.
    return {isDualCameraDevice_, isDepthSupported_, isDualPhotoSupported_, isLivePhotoSupported_,
            isRawSupported_,     isProRawSupported_, isHEIFSupported_,     isBackCamera_};
}

// The mode is looked up for the camera side in use, so the answer can change when isBackCamera_
// does.
ShootingMode ShootingModeVC::storedShootingMode() const {
    return KeptShootingModes(*settings_).mode(isBackCamera_);
}

// Read at each use and not cached, so a changed setting counts from the next format chosen or
// restored.
bool ShootingModeVC::rawJPEG() const { return settings_key::rawJPEG.read(*settings_); }

// Unset reads as false and is stored as such. loadView sets it to true before this matters when
// the panel should open with captions.
bool ShootingModeVC::showLabels() {
    if (!showLabels_) showLabels_ = false;
    return *showLabels_;
}

// Replaces the list only. The format wheel must be reloaded straight afterwards, or it goes on
// showing rows that no longer match the list fileFormatSelected indexes.
void ShootingModeVC::rebuildFileFormatRows(ShootingMode mode) { fileFormatRowList_ = fileFormatRows(mode, capabilities()); }

void ShootingModeVC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    // On a phone the tiles turn in place while the wheels keep their layout. With no tiles made
    // yet there is nothing to turn, and front() below needs at least one.
    if (!app::isPhone() || pickerSubviewArray_.empty() || !coordinator) return;
    const auto root = viewIfLoaded();
    // Touches are off during the turn; the completion block turns them on again if the view is in
    // a window.
    if (root) root->setUserInteractionEnabled(false);
    const auto turn = coordinator->targetTransform();
    const double base =
        pickerSubviewArray_.front()->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    // The turn is added to the angle the first tile already has, and all tiles are set to the sum.
    // A quarter turn with a = 0 and b = 1 adds atan2(1, 0), which is pi / 2.
    const double angle = base + std::atan2(turn.b, turn.a);
    const std::weak_ptr<ShootingModeVC> weak = sharedThis();
    coordinator->animate(
        [weak, angle](ui::TransitionCoordinator&) {
            // The coordinator holds the blocks, so they refer to the panel weakly and do nothing
            // once it is gone.
            const auto self = weak.lock();
            if (!self) return;
            for (const auto& tile : self->pickerSubviewArray_)
                tile->layer()->setValueForKeyPath(layers::AnimationValue(angle), "transform.rotation.z");
        },
        [weak](ui::TransitionCoordinator&) {
            const auto self = weak.lock();
            if (!self) return;
            if (const auto shown = self->viewIfLoaded(); shown && shown->window()) shown->setUserInteractionEnabled(true);
        });
}

unsigned ShootingModeVC::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskPortrait; }

// ---- View -----------------------------------------------------------------------------------------

void ShootingModeVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setInsetsLayoutMarginsFromSafeArea(false);
    root->setPreservesSuperviewLayoutMargins(false);
    // The frames below all derive from this size, so without one the root gets no wheels.
    if (!viewSize_) return;

    const auto owner = delegate_.lock();
    // Five equal columns: a panel 390 wide gives wheels of 78. On a notched phone the wheels stop
    // 34 points short of the bottom, so a height of 800 leaves them 766.
    const double w = 0.2 * viewSize_->width;
    const double h = viewSize_->height - (owner && owner->isNotchedPhoneForPanel() ? 34 : 0);
    const auto self = sharedThis();
    const std::array pickers{picker1_, picker2_, picker3_, picker4_, picker5_};
    // The lists have to be filled before the wheels get their data source and reload, since the
    // row counts are the lists' sizes.
    shootingModeRowList_ = shootingModeRows(capabilities());
    rebuildFileFormatRows(storedShootingMode());
    for (int k = 0; k < 5; ++k) {
        pickers[k]->setFrame({w * k, 0, w, h});
        pickers[k]->setDelegate(self);
        pickers[k]->setDataSource(self);
        root->addSubview(pickers[k]);
        pickers[k]->reloadAllComponents();
    }
    // The middle of the wheels, where the selected row rests. It differs from the middle of the
    // panel when the 34 points are taken off: 383 and not 400 for a height of 800.
    const double m = picker1_->frame().midY();
    const double s = app::screenScale();
    const double H = viewSize_->height;
    for (int k = 0; k < 5; ++k) {
        const auto tile = std::make_shared<layers::Layer>();
        tile->setContentsScale(s);
        tile->setBackgroundColor(gfx::Color::fromWhite(1, 0.1));
        // One physical pixel at any screen scale.
        tile->setBorderWidth(1 / s);
        tile->setBorderColor(gfx::Color::fromWhite(1, 0.1));
        // Two points are left free on either side, so neighbouring tiles stand 4 apart. The height
        // of 60 shows 2 points above and below a 56-point row.
        tile->setFrame({w * k + 2, m - 30, w - 4, 60});
        pickerSelectorTileArray_.push_back(tile);
        // Inserted at the bottom, so the selector tile lies behind the wheels added above.
        root->layer()->insertSublayer(tile, 0);
        const auto divider = std::make_shared<layers::GradientLayer>();
        divider->setContentsScale(s);
        // One pixel wide and centred on the boundary between two columns. With H 800 and m 400 it
        // runs from 24 to 776, and the gradient fades it out at both ends.
        divider->setFrame({w * (k + 1) - 0.5 / s, m - (H - 48) / 2, 1 / s, H - 48});
        divider->setColors({gfx::Color::fromWhite(0.5, 0), gfx::Color::fromWhite(0.5, 0.4), gfx::Color::fromWhite(0.5, 0.4),
                            gfx::Color::fromWhite(0.5, 0)});
        pickerDividerArray_.push_back(divider);
        // Directly above the first selector tile, and so still beneath the wheels.
        root->layer()->insertSublayerAbove(divider, pickerSelectorTileArray_.front());
    }
    // The fifth divider falls on the panel's right edge, where no column follows.
    pickerDividerArray_.back()->setHidden(true);
    // Only the outer corners are rounded, left on the first tile and right on the last, so the
    // five tiles read as one bar.
    for (const auto& tile : {pickerSelectorTileArray_.front(), pickerSelectorTileArray_.back()}) {
        tile->setCornerCurve(layers::CornerCurve::continuous);
        tile->setCornerRadius(8);
    }
    pickerSelectorTileArray_.front()->setMaskedCorners(layers::minXMinYCorner | layers::minXMaxYCorner);
    pickerSelectorTileArray_.back()->setMaskedCorners(layers::maxXMinYCorner | layers::maxXMaxYCorner);

    // A missing key means that captions should show: it is missing on a first visit, and
    // toggleLabels removes it whenever captions are turned on. So the key in effect remembers that
    // the user hid them.
    if (!settings_key::quickSettingsVisited.isSet(*settings_)) {
        showLabels_ = true;
        if (owner) owner->setShowLabelButtonHighlighted(true);
        // The tiles made in the loop above were asked for before captions were on, so they have to
        // be made again.
        for (const auto& picker : pickers) picker->reloadAllComponents();
    }
}

void ShootingModeVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Keeps a second finger from turning another wheel while one is being touched.
    for (const auto& picker : {picker1_, picker2_, picker3_, picker4_, picker5_}) picker->setExclusiveTouch(true);
    std::weak_ptr<ShootingModeVC> weak = sharedThis();
    // The panel holds the recogniser, so a strong reference here would make a cycle and keep both
    // alive.
    longPressGesture_->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->pickerTouched(recognizer);
    });
    longPressGesture_->setDelegate(sharedThis());
    // With no minimum duration the recogniser begins at touch-down, which lights the column at
    // once. The settings below let the wheels receive the same touch without delay, so they still
    // scroll.
    longPressGesture_->setMinimumPressDuration(0);
    longPressGesture_->setNumberOfTouchesRequired(1);
    longPressGesture_->setCancelsTouchesInView(false);
    longPressGesture_->setDelaysTouchesBegan(false);
    longPressGesture_->setDelaysTouchesEnded(false);
    view()->addGestureRecognizer(longPressGesture_);
}

void ShootingModeVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    std::weak_ptr<ShootingModeVC> weak = sharedThis();
    notificationCenter_ = foundation::NotificationCenter::defaultCenter();
    // The token guards against registering twice if the view appears again without having
    // disappeared; viewWillDisappear resets it.
    if (!becameActiveObserver_.isValid())
        becameActiveObserver_ = foundation::NotificationCenter::defaultCenter()->addObserver(
            ui::Application::didBecomeActiveNotification, [weak](const foundation::Notification&) {
                if (const auto self = weak.lock()) self->applicationDidBecomeActive();
            });
    // For the back camera the depth flag is settled by the device: on for a dual-camera phone, off
    // on a tablet. Other phones and the front camera keep the flag given by setCapabilities.
    if (isBackCamera_) {
        const bool before = isDepthSupported_;
        if (app::isPhone()) {
            if (isDualCameraDevice_) isDepthSupported_ = true;
        } else {
            isDepthSupported_ = false;
        }
        // The depth flag affects both the mode list and the depth mode's format list, so both are
        // rebuilt before their wheels reload. Without a change the reload is spared.
        if (before != isDepthSupported_) {
            shootingModeRowList_ = shootingModeRows(capabilities());
            rebuildFileFormatRows(storedShootingMode());
            picker3_->reloadAllComponents();
            picker2_->reloadAllComponents();
        }
    }
}

void ShootingModeVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    const auto root = view();
    root->setInsetsLayoutMarginsFromSafeArea(false);
    root->setPreservesSuperviewLayoutMargins(false);
    // Comes before the sublayers are touched and after loadView has filled the wheels, since
    // selecting a row needs the rows to exist.
    applyStoredSettings();
    for (const auto& picker : {picker1_, picker2_, picker3_, picker4_, picker5_}) {
        const auto& sublayers = picker->layer()->sublayers();
        // Makes the picker's second sublayer transparent. This depends on the order of the
        // picker's own layers; a picker with fewer than two is left alone.
        if (sublayers.size() > 1) sublayers[1]->setOpacity(0);
    }
}

void ShootingModeVC::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (const auto center = notificationCenter_.lock(); center && becameActiveObserver_.isValid()) {
        center->removeObserver(becameActiveObserver_);
        // The cleared token is what lets the next viewWillAppear register again.
        becameActiveObserver_ = {};
    }
    // With these arrays empty, pickerTouched and viewWillTransition return early. Clearing them
    // does not take the layers out of the view, which holds them itself.
    pickerSelectorTileArray_.clear();
    pickerDividerArray_.clear();
    pickerSubviewArray_.clear();
}

// Can be called repeatedly: the key is written only while it is missing, and a wheel gets its
// effects only once. Losing ProRAW support does not remove the key here.
void ShootingModeVC::checkProRAWAvailability() {
    // The key records that ProRAW was seen on this device; whether the panel offers it follows
    // what the output supports now.
    if (isProRawSupported_ && !settings_key::isProRAWAvailable.isSet(*settings_))
        settings_key::isProRAWAvailable.write(*settings_, true);
    // Parallax: each wheel drifts up to 10 points either way as the device tilts.
    for (const auto& picker : {picker1_, picker2_, picker3_, picker4_, picker5_}) {
        // A second group on the same wheel would add its drift to the first.
        if (!picker || !picker->motionEffects().empty()) continue;
        auto horizontal = std::make_shared<ui::InterpolatingMotionEffect>(
            "center.x", ui::InterpolatingMotionEffect::Type::tiltAlongHorizontalAxis);
        horizontal->minimumRelativeValue = -10;
        horizontal->maximumRelativeValue = 10;
        auto vertical = std::make_shared<ui::InterpolatingMotionEffect>(
            "center.y", ui::InterpolatingMotionEffect::Type::tiltAlongVerticalAxis);
        vertical->minimumRelativeValue = -10;
        vertical->maximumRelativeValue = 10;
        auto group = std::make_shared<ui::MotionEffectGroup>();
        group->motionEffects = {horizontal, vertical};
        picker->addMotionEffect(group);
    }
}

// ---- Wheels ---------------------------------------------------------------------------------------

int ShootingModeVC::numberOfRowsInComponent(ui::PickerView& picker, int /*component*/) {
    // The fixed counts 2, 5 and 3 must agree with the tile lists in viewForRow and with the ranges
    // clamped in applyStoredSettings. The other two wheels follow their lists.
    if (&picker == picker1_.get()) return 2;
    if (&picker == picker2_.get()) return static_cast<int>(fileFormatRowList_.size());
    if (&picker == picker3_.get()) return static_cast<int>(shootingModeRowList_.size());
    if (&picker == picker4_.get()) return 5;
    if (&picker == picker5_.get()) return 3;
    return 0;
}

double ShootingModeVC::widthForComponent(ui::PickerView&,
                                         int) { return shooting_mode_vc::kTileSize; }
double ShootingModeVC::rowHeightForComponent(ui::PickerView&,
                                             int) { return shooting_mode_vc::kTileSize; }

std::shared_ptr<ui::View> ShootingModeVC::viewForRow(ui::PickerView& picker, int row, int /*component*/,
                                                     const std::shared_ptr<ui::View>& reusing) {
    // A view handed back for reuse is returned as it is, with the kind, caption and angle it was
    // made with.
    if (reusing) return reusing;
    const auto tile = QuickSettingsTileView::make({0, 0, shooting_mode_vc::kTileSize,
                                                   shooting_mode_vc::kTileSize});
    // For the geotagging, grid and level wheels the index in these lists is also the number
    // written to the settings. Reordering them would change what stored choices mean: row 1 of the
    // first wheel, for example, is the stored 1 that turns geotagging on.
    std::vector<shooting_mode_vc::Tile> rows;
    if (&picker == picker1_.get()) rows = {shooting_mode_vc::Tile::geoLocationOff,
                                           shooting_mode_vc::Tile::geoLocationOn};
    else if (&picker == picker2_.get()) rows = fileFormatRowList_;
    else if (&picker == picker3_.get()) rows = shootingModeRowList_;
    else if (&picker == picker4_.get())
        rows = {shooting_mode_vc::Tile::gridIconOff, shooting_mode_vc::Tile::gridIconThirds,
                shooting_mode_vc::Tile::gridIconGoldenSimple,
                shooting_mode_vc::Tile::gridIconQuadrant,
                shooting_mode_vc::Tile::gridIconSquare};
    else if (&picker == picker5_.get()) rows = {shooting_mode_vc::Tile::levelIconOff,
                                                shooting_mode_vc::Tile::levelIconStandard,
                                                shooting_mode_vc::Tile::levelIconPitch};
    // A row outside the list, possible if the wheel asks with an outdated count, leaves the tile
    // with no kind, and it draws nothing.
    if (row >= 0 && row < static_cast<int>(rows.size())) tile->setViewType(rows[row]);
    tile->setShowLabel(showLabels());
    // Tiles are created upright and then turned to match the interface, because later turns in
    // viewWillTransition start from the angle found on the first tile.
    double angle = 0;
    if (!app::isPhone()) {
        angle = orientation_mapping::tabletControlsAngle();
    } else {
        // The turn the interface makes from portrait, so that a tile made in landscape stands as
        // one turned there alongside the interface (and as the drawer's buttons) does.
        angle = orientation_mapping::screenAngleOrZero(orientation_mapping::firstWindowOrientation());
    }
    if (angle != 0) tile->setTransform(gfx::AffineTransform::rotation(angle));
    // Remembered so that viewWillTransition can turn the tile. The array also keeps it alive,
    // which is why reloads of all the wheels clear the array first.
    pickerSubviewArray_.push_back(tile);
    return tile;
}

void ShootingModeVC::didSelectRow(ui::PickerView& picker, int row, int /*component*/) {
    // Points at the remembered row of the wheel that moved, so the shared branches below work for
    // any of the five. A picker that is none of them is ignored.
    int* selected = nullptr;
    if (&picker == picker1_.get()) selected = &picker1SelectedRow_;
    else if (&picker == picker2_.get()) selected = &picker2SelectedRow_;
    else if (&picker == picker3_.get()) selected = &picker3SelectedRow_;
    else if (&picker == picker4_.get()) selected = &picker4SelectedRow_;
    else if (&picker == picker5_.get()) selected = &picker5SelectedRow_;
    if (!selected) return;
    // The wheel came to rest where it was: nothing is written, nobody is told and the tile does
    // not pulse.
    if (row == *selected) {
        longPressGesture_->setEnabled(true);
        return;
    }
    // A wheel still spinning when touches were turned off, as during a caption change, can settle
    // late. Its result is refused and the wheel goes back to the remembered row.
    if (!picker.isUserInteractionEnabled() || !view()->isUserInteractionEnabled()) {
        picker.selectRow(*selected, 0, true);
    } else if (&picker == picker1_.get()) {
        // The first three wheels update their remembered row in their own handlers, because those
        // can refuse the row.
        geoLocationSelected(row);
    } else if (&picker == picker2_.get()) {
        fileFormatSelected(row);
    } else if (&picker == picker3_.get()) {
        shootingModeSelected(row);
    } else {
        *selected = row;
        const bool grid = &picker == picker4_.get();
        (grid ? settings_key::gridNumber : settings_key::levelNumber).write(*settings_, row);
        // The number is stored before the owner is told, so an owner that reads the setting in its
        // handler finds the new one.
        settings_->synchronize();
        if (const auto owner = delegate_.lock()) {
            if (grid)
                owner->gridNumberChanged(row);
            else
                owner->levelNumberChanged(row);
        }
    }
    pulseTile(picker);
    longPressGesture_->setEnabled(true);
}

// Lets the selected tile dip and return. Nothing is animated if the wheel has no view for that
// row.
void ShootingModeVC::pulseTile(ui::PickerView& picker) {
    const auto tile = picker.viewForRow(picker.selectedRowInComponent(0), 0);
    if (!tile) return;
    const auto shrink = layers::BasicAnimation::make("transform.scale");
    shrink->fromValue = 1.0;
    shrink->toValue = 0.95;
    shrink->duration = 0.1;
    shrink->timingFunction = layers::MediaTimingFunction::easeInEaseOut();
    const auto grow = layers::BasicAnimation::make("transform.scale");
    grow->fromValue = 0.95;
    grow->toValue = 1.0;
    // Times count from the start of the group: shrinking runs from 0 to 0.1 and growing from 0.1
    // to 0.45, which is the group's whole duration.
    grow->beginTime = 0.1;
    grow->duration = 0.35;
    grow->timingFunction = layers::MediaTimingFunction::easeIn();
    const auto group = layers::AnimationGroup::make();
    group->animations = {shrink, grow};
    group->duration = 0.45;
    // The fixed key makes a new pulse replace one still running on the same tile. The layer's own
    // transform is not changed, so its rotation survives.
    tile->layer()->add(group, "pulse");
}

// Takes a geotagging choice only with location permission. Otherwise nothing is written: an alert
// explains why and the wheel returns to the off row, while the stored choice stays.
void ShootingModeVC::geoLocationSelected(int row) {
    if (shooting_mode_vc::locationGranted()) {
        picker1SelectedRow_ = row;
        settings_key::geoLocationOn.write(*settings_, row);
        settings_->synchronize();
        if (const auto owner = delegate_.lock()) owner->geoLocationChanged(row);
        return;
    }
    showLocationDeniedAlert();
    std::weak_ptr<ShootingModeVC> weak = sharedThis();
    // Put off to a later pass of the main queue, so the wheel is not moved from within its own
    // selection callback.
    dispatch::Queue::main()->async([weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->picker1_->selectRow(0, 0, true);
        self->picker1SelectedRow_ = 0;
    });
}

void ShootingModeVC::showLocationDeniedAlert() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticError(generator);
    // The alert's picture is the geotagging-off glyph drawn without caption at the screen's scale.
    auto picture = gfx::renderImage({56, 56}, app::screenScale(), false,
                                    [] { drawQuickSettingsGeoLocationOffIcon(false, {0, 0, 56, 56}, 8); });
    const auto alert = app::AlertVC::make(
        ui::Image::withBitmap(std::move(picture)),
        resources::localizedString("Location Access Denied", "Location Access Denied alert title."),
        resources::localizedString("To allow Orvela to tag photos with the location where they are taken, go to "
                                   "Privacy in System Settings.",
                                   "Alert message displayed when the user has denied access to Location Services."),
        resources::localizedString("Settings", "Alert button title."), resources::localizedString("OK", "Alert button title."),
        64, 12);
    alert->didPressButton1 = [] {
        // Button 1 opens the app's page in the system settings. Coming back makes the app active
        // again, and applicationDidBecomeActive then reads the permission anew.
        if (const auto url = foundation::URL::parse(ui::Application::openSettingsURLString))
            ui::Application::shared()->open(*url);
    };
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    // The alert is its own transitioning delegate, which the custom presentation style brings into
    // play; both must be set before it is presented.
    alert->setTransitioningDelegate(alert);
    present(alert, true);
}

// Connects the panel to the two shared choices. Both models must exist, as they are used at once.
void ShootingModeVC::setChoiceModels(std::shared_ptr<ShootingModeModel> shootingModes,
                                     std::shared_ptr<FileFormatModel> fileFormats) {
    shootingModes_ = std::move(shootingModes);
    fileFormats_ = std::move(fileFormats);
    // Takes the present format directly, so givenFileFormatRow has an answer even if no change is
    // ever reported. The mode needs no such copy: it is read from the settings when the wheels are
    // set.
    givenFileFormatNumber_ = fileFormats_->fileFormatNumber();
    // The panel holds the observations, so the models never call a panel that is gone.
    shootingModeFollowed_ = shootingModes_->observe([this](ShootingMode mode, bool animated) { followShootingMode(mode, animated); });
    fileFormatFollowed_ = fileFormats_->observe([this](FileFormat format, bool animated) { followFileFormat(format, animated); });
}

// Passes the panel's own choice to the model. The flag marks reports that arrive while choose runs
// as echoes, so the follow methods do not move a wheel the user has just set. It is reset to false
// and not to its earlier value, so these calls must not be nested.
void ShootingModeVC::chooseFileFormat(FileFormat format) {
    choosing_ = true;
    fileFormats_->choose(format);
    choosing_ = false;
}

// Works like chooseFileFormat with the same flag. shootingModeSelected calls the two one after the
// other, never one inside the other.
void ShootingModeVC::chooseShootingMode(ShootingMode mode) {
    choosing_ = true;
    shootingModes_->choose(mode);
    choosing_ = false;
}

void ShootingModeVC::followShootingMode(ShootingMode mode, bool animated) {
    // Nothing to do for the panel's own choice, before loadView has filled the lists, or for a
    // mode already shown. In the second case the wheels are set later from the settings.
    if (choosing_ || shootingModeRowList_.empty() || mode == currentShootingMode_) return;
    showShootingModeAndFormat(mode, animated);
}

void ShootingModeVC::followFileFormat(FileFormat format, bool animated) {
    // Recorded before the checks below, so a format that arrives while the wheels are not ready,
    // or that has no row, is still the one used at the next rebuild.
    givenFileFormatNumber_ = format;
    if (choosing_ || shootingModeRowList_.empty()) return;
    const auto row = givenFileFormatRow();
    // A change from raw to rawPlus stops here: the number is new but the row is the same, so the
    // wheel stays still.
    if (!row || *row == picker2_->selectedRowInComponent(0)) return;
    picker2_->selectRow(*row, 0, animated);
    picker2SelectedRow_ = *row;
}

// Finds the row of the format in use in the present list. None means that the list does not offer
// it, such as TIFF in a burst.
std::optional<int> ShootingModeVC::givenFileFormatRow() const {
    const auto tile = fileFormatTile(givenFileFormatNumber_);
    if (!tile) return std::nullopt;
    const auto at = std::find(fileFormatRowList_.begin(), fileFormatRowList_.end(), *tile);
    if (at == fileFormatRowList_.end()) return std::nullopt;
    return static_cast<int>(at - fileFormatRowList_.begin());
}

// Moves the mode wheel and then the format wheel without telling the models, so it serves both
// stored settings and changes reported from elsewhere.
void ShootingModeVC::showShootingModeAndFormat(ShootingMode mode, bool animated) {
    currentShootingMode_ = mode;
    // The single-shot row, shown when the mode has no row on this camera, such as livePhoto
    // without support. currentShootingMode_ keeps the mode it was given even then.
    int modeRow = 4;
    for (std::size_t i = 0; i < shootingModeRowList_.size(); ++i)
        if (shootingMode(shootingModeRowList_[i]) == mode) modeRow = static_cast<int>(i);
    picker3_->selectRow(modeRow, 0, animated);
    // Read back from the wheel, so the remembered row is what the wheel really took.
    picker3SelectedRow_ = picker3_->selectedRowInComponent(0);

    // The order matters: list, reload, then search. The row of a format depends on the mode's
    // list, so HEIF is row 1 in a burst and row 4 in single shot.
    rebuildFileFormatRows(mode);
    picker2_->reloadAllComponents();
    if (const auto row = givenFileFormatRow()) picker2_->selectRow(*row, 0, animated);
    picker2SelectedRow_ = picker2_->selectedRowInComponent(0);
}

void ShootingModeVC::fileFormatSelected(int row) {
    // The longest list, that of single shot and the timers, has eight rows: TIFF, PNG, JPG, JPGHI,
    // HEIF, HEIFHI, RAW and PRORAW. Its last index is 7.
    if (row > 7 || row >= static_cast<int>(fileFormatRowList_.size())) return;
    const auto format = fileFormat(fileFormatRowList_[row], currentShootingMode_, capabilities(), rawJPEG());
    if (!format) return;
    // State changes only from here on, so a row refused above leaves the remembered row and the
    // format untouched.
    picker2SelectedRow_ = row;
    givenFileFormatNumber_ = *format;
    chooseFileFormat(*format);
    // The format is kept under the slot of the mode that the mode wheel shows.
    // shootingModeSelected reads it back when that mode is chosen again.
    const auto modeRow = picker3_->selectedRowInComponent(0);
    if (modeRow >= 0 && modeRow < static_cast<int>(shootingModeRowList_.size())) {
        if (const auto slot = formatSlot(shootingModeRowList_[modeRow]))
            KeptShootingModes(*settings_).keepSlotFormat(*format, *slot);
    }
}

// Applies a mode picked on the wheel: restores the format kept for it, shows its format list,
// keeps the mode and tells the model. A row without a mode or slot is dropped before anything
// changes.
void ShootingModeVC::shootingModeSelected(int row) {
    if (row < 0 || row >= static_cast<int>(shootingModeRowList_.size())) return;
    const auto tile = shootingModeRowList_[row];
    const auto mode = shootingMode(tile);
    const auto slot = formatSlot(tile);
    if (!mode || !slot) return;
    // While this is off, didSelectRow sends late wheel movements back, so a second mode cannot be
    // chosen in the middle of the change.
    view()->setUserInteractionEnabled(false);
    picker3SelectedRow_ = row;
    // Leaving a dual-camera mode on such a back camera makes RAW available again. The flag has to
    // be set before the next lines read the capabilities, or a kept RAW format would be replaced
    // by the default and its row left out.
    if (!shooting_mode::takesDualCamera(*mode) && shooting_mode::takesDualCamera(currentShootingMode_) && isDualCameraDevice_ && isBackCamera_)
        isRawSupported_ = true;

    const auto stored = KeptShootingModes(*settings_).slotFormat(*slot);
    const auto restored = restoredFileFormat(*mode, stored, capabilities(), rawJPEG());
    const auto newRows = fileFormatRows(*mode, capabilities());
    if (restored) {
        const auto shownTile = fileFormatTile(*restored);
        // The index in the new mode's list, which the wheel does not show yet. A restored format
        // without a row falls back to row 0; only the wheel's position is affected, as the format
        // itself is passed on separately.
        const auto at = shownTile ? std::find(newRows.begin(), newRows.end(), *shownTile) : newRows.end();
        animateFileFormatChange(at == newRows.end() ? 0 : static_cast<int>(at - newRows.begin()), *restored);
    } else {
        // The format stays; the wheel shows the new mode's list with it.
        fileFormatRowList_ = newRows;
        picker2_->reloadAllComponents();
        // If the new list has no row for the format in use, the wheel stays where the reload left
        // it and the format does not change.
        if (const auto shownTile = fileFormatTile(givenFileFormatNumber_)) {
            const auto at = std::find(newRows.begin(), newRows.end(), *shownTile);
            if (at != newRows.end()) picker2_->selectRow(static_cast<int>(at - newRows.begin()), 0, false);
        }
        picker2SelectedRow_ = picker2_->selectedRowInComponent(0);
    }
    if (*mode == ShootingMode::burst) {
        if (stored)
            foundation::logDebug("FORMAT SAVED FOR BUST MODE ", *stored);
        else
            foundation::logDebug("NO FORMAT SAVED FOR BUST MODE ");
    }
    currentShootingMode_ = *mode;
    // Kept before the fade started above completes, since its completion block builds the format
    // list from the stored mode.
    KeptShootingModes(*settings_).keep(*mode, isBackCamera_);
    settings_->synchronize();
    // Told last, when the format has been chosen and the mode stored, so an observer that reads
    // either finds them up to date.
    chooseShootingMode(*mode);
    std::weak_ptr<ShootingModeVC> weak = sharedThis();
    // Half a second covers the format wheel's fade of 0.2 and spring of 0.3.
    dispatch::Queue::main()->after(0.5, [weak] {
        if (const auto self = weak.lock()) self->view()->setUserInteractionEnabled(true);
    });
}

// Swaps the format wheel's rows while the wheel is invisible. The row is a fallback, used only if
// the format in use has no row once the new list is built.
void ShootingModeVC::animateFileFormatChange(int row, FileFormat format) {
    picker2_->setUserInteractionEnabled(false);
    // The format is chosen at once and only the picture lags behind, so a shot taken during the
    // fade does not wait for the animation.
    givenFileFormatNumber_ = format;
    chooseFileFormat(format);
    // Held strongly, so the panel lives until the animation has completed and the wheel is visible
    // and touchable again.
    const auto self = sharedThis();
    ui::ViewAnimation::Parameters fade;
    fade.duration = 0.2;
    ui::ViewAnimation::run(fade, [self] {
        self->picker2_->setAlpha(0);
        self->picker2_->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
    }, [self, row](bool) {
        // Runs after the fade, when shootingModeSelected has already stored the new mode.
        self->rebuildFileFormatRows(self->storedShootingMode());
        self->pickerSubviewArray_.clear();
        self->picker2_->reloadAllComponents();
        // The format in use, should a camera switch have changed it meanwhile.
        const int shown = self->givenFileFormatRow().value_or(row);
        // Not animated, because the wheel is still at alpha 0 and should spring in already in
        // place.
        self->picker2_->selectRow(shown, 0, false);
        self->picker2SelectedRow_ = shown;
        ui::ViewAnimation::Parameters spring;
        spring.duration = 0.3;
        spring.springDampingRatio = 0.7;
        spring.springInitialVelocity = 10;
        spring.options = ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState;
        ui::ViewAnimation::run(spring, [self] {
            self->picker2_->setAlpha(1);
            self->picker2_->setTransform(gfx::AffineTransform::identity());
        }, [](bool) {
            ui::SelectionFeedbackGenerator generator;
            app::hapticSelection(generator);
        });
        // Turned on as the spring starts and not when it ends; the panel's own half-second block
        // covers the rest.
        self->picker2_->setUserInteractionEnabled(true);
    });
}

// ---- Touch feedback and captions -------------------------------------------------------------------

void ShootingModeVC::pickerTouched(ui::GestureRecognizer& recognizer) {
    // The highlight needs all five selector tiles, which exist from loadView until
    // viewWillDisappear clears them.
    if (pickerSelectorTileArray_.size() < 5) return;
    const auto state = recognizer.state();
    if (state == ui::GestureRecognizer::State::began) {
        const auto root = view();
        const auto location = recognizer.location(root.get());
        const double bottom = root->safeAreaInsets().bottom;
        // A touch in the bottom safe area, such as a swipe up from the screen's edge, does not
        // light a column.
        if (bottom > 0 && location.y > root->bounds().size.height - bottom) return;
        const double W = root->bounds().size.width;
        // Tests from the right and takes the first boundary passed. With a width of 390, x = 200
        // is not beyond 234 but is beyond 156, so the column is 2. A touch exactly on a boundary
        // counts to the left.
        int column = 0;
        if (location.x > 4 * W / 5) column = 4;
        else if (location.x > 3 * W / 5) column = 3;
        else if (location.x > 2 * W / 5) column = 2;
        else if (location.x > W / 5) column = 1;
        // The transaction sets how long the implicit colour change takes: quick to light up here,
        // slower to fade below.
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0.3);
        pickerSelectorTileArray_[column]->setBackgroundColor(gfx::Color::fromWhite(1, 0.16));
        layers::Transaction::commit();
    } else if (state == ui::GestureRecognizer::State::ended || state == ui::GestureRecognizer::State::cancelled) {
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0.5);
        // All five are reset, as a finger may be lifted over another column than the one it lit.
        for (const auto& tile : pickerSelectorTileArray_) tile->setBackgroundColor(gfx::Color::fromWhite(1, 0.08));
        layers::Transaction::commit();
    }
}

void ShootingModeVC::toggleLabels() {
    // Flipped before the reload further down, as viewForRow reads it for each tile it makes.
    showLabels_ = !showLabels();
    const bool shown = *showLabels_;
    if (const auto owner = delegate_.lock()) owner->setShowLabelButtonHighlighted(shown);
    // Off until the closing spring has finished, so the button's change cannot be mixed with a new
    // selection.
    view()->setUserInteractionEnabled(false);
    const auto self = sharedThis();
    ui::ViewAnimation::Parameters out;
    out.duration = 0.3;
    out.options = ui::ViewAnimationOptions::curveEaseIn;
    ui::ViewAnimation::run(out, [self] {
        for (const auto& picker : {self->picker1_, self->picker2_}) {
            picker->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
            picker->setAlpha(0);
        }
        for (const auto& picker : {self->picker3_, self->picker4_, self->picker5_}) {
            picker->setTransform(gfx::AffineTransform::scaling(0.9, 0.8));
            picker->setAlpha(0);
        }
    }, [self](bool) {
        // If the panel left the window during the fade, there is nothing to reload or bring back.
        if (!self->viewIfLoaded() || !self->view()->window()) return;
        self->pickerSubviewArray_.clear();
        // Tiles are replaced and not changed, so only a reload brings the captions in or out. The
        // emptied array fills up again as viewForRow makes them.
        for (const auto& picker : {self->picker1_, self->picker2_, self->picker3_, self->picker4_, self->picker5_})
            picker->reloadAllComponents();
        ui::ViewAnimation::Parameters spring;
        spring.duration = 0.5;
        spring.springDampingRatio = 0.7;
        spring.springInitialVelocity = 10;
        spring.options = ui::ViewAnimationOptions::curveEaseOut;
        ui::ViewAnimation::run(spring, [self] {
            for (const auto& picker : {self->picker1_, self->picker2_, self->picker3_, self->picker4_, self->picker5_}) {
                picker->setTransform(gfx::AffineTransform::identity());
                picker->setAlpha(1);
            }
        }, [self](bool) {
            if (self->viewIfLoaded() && self->view()->window()) self->view()->setUserInteractionEnabled(true);
        });
    });
    // Stored straight away and not after the animation, so closing the panel in the middle of the
    // fade does not lose the choice.
    if (shown)
        settings_key::quickSettingsVisited.remove(*settings_);
    else
        settings_key::quickSettingsVisited.write(*settings_, true);
}

// Permission may have been changed in the system settings while the app was away, so location is
// checked again along with mode and format. Grid and level are not reread.
void ShootingModeVC::applicationDidBecomeActive() { applyStoredModeFormatAndLocation(); }

// ---- Stored settings --------------------------------------------------------------------------------

void ShootingModeVC::applyStoredSettings() {
    const int geo = settings_key::geoLocationOn.read(*settings_);
    const int grid = settings_key::gridNumber.read(*settings_);
    const int level = settings_key::levelNumber.read(*settings_);
    // Geotagging is on only for a stored 1; any other number stands for the off row.
    if (picker1_->selectRow(geo == 1 ? 1 : 0, 0, false)) picker1SelectedRow_ = picker1_->selectedRowInComponent(0);
    // A stored number outside the wheel's rows is shown as the nearest one: 9 becomes 4 and -1
    // becomes 0. The setting itself is not corrected.
    if (picker4_->selectRow(std::clamp(grid, 0, 4), 0, false)) picker4SelectedRow_ = picker4_->selectedRowInComponent(0);
    if (picker5_->selectRow(std::clamp(level, 0, 2), 0, false)) picker5SelectedRow_ = picker5_->selectedRowInComponent(0);
    applyStoredModeFormatAndLocation();
}

void ShootingModeVC::applyStoredModeFormatAndLocation() {
    // Shown without animation, as this restores a state and is not a change made by the user.
    showShootingModeAndFormat(storedShootingMode(), false);

    const bool granted = shooting_mode_vc::locationGranted();
    std::weak_ptr<ShootingModeVC> weak = sharedThis();
    // The permission read above is carried into the block, which runs after the present pass of
    // the main queue; the panel may be gone by then.
    dispatch::Queue::main()->async([weak, granted] {
        const auto self = weak.lock();
        if (!self) return;
        if (granted) {
            const auto stored = settings_key::geoLocationOn.stored(*self->settings_);
            // With no choice ever stored, the wheel stays put and the owner hears nothing.
            if (!stored) return;
            const int row = *stored == 1 ? 1 : 0;
            self->picker1_->selectRow(row, 0, false);
            self->picker1SelectedRow_ = row;
            // The owner is told even if the row did not change, because a permission granted or
            // withdrawn since can make the same row take effect differently.
            if (const auto owner = self->delegate_.lock()) owner->geoLocationChanged(row);
            return;
        }
        // Without permission geotagging is off, and says so; the stored choice is kept for when
        // access is granted again.
        self->picker1_->selectRow(0, 0, false);
        self->picker1SelectedRow_ = 0;
        if (const auto owner = self->delegate_.lock()) owner->geoLocationChanged(0);
    });
    // Runs before the block above, which then overwrites the row with its own result.
    picker1SelectedRow_ = picker1_->selectedRowInComponent(0);
}
