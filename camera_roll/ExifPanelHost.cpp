/*
 * Joins a photo pager to its metadata panel: attach() creates the panel and its blur, lays both
 * over the pages and routes the pan to handlePan(). The pan, expand(), collapse() and layout() all
 * end in setHeight(), the one place that sets the frames, which also reads the off-screen flag. As
 * the panel's delegate the host describes the page on screen; it remembers one asset and adds that
 * asset's picture and depth result later, from a background queue. The pager is held weakly, so
 * its absence is checked before use.
 */
#include "camera_roll/ExifPanelHost.h"

#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/HistogramCell.h"
#include "platform/dispatch/Queue.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"
#include "app/SuperViewController.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Device.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace {
// The panel's picture for its histogram: the photo at most this many pixels a side.
constexpr int kHistogramPictureSide = 1024;
}  // namespace

// The order matters: the blur is added before the panel so that it lies behind it, and layout()
// comes last because it needs the pager, the panel and the blur in place. The pan's handler holds
// the host weakly, as the host owns the panel that carries the recognizer and a strong reference
// would close a circle.
std::shared_ptr<ExifPanelHost> ExifPanelHost::attach(const std::shared_ptr<CameraRollPhotoPC>& pager) {
    auto host = std::make_shared<ExifPanelHost>();
    host->pager_ = pager;
    host->exifView = ExifViewVC::make();
    host->exifView->delegate = host;
    pager->addChild(host->exifView);
    const auto panel = host->exifView->view();
    const bool dark = pager->traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    auto blur = ui::VisualEffectView::make(dark ? app::darkBlurEffect() : app::lightBlurEffect());
    blur->setClipsToBounds(true);
    blur->layer()->setCornerCurve(layers::CornerCurve::continuous);
    blur->layer()->setCornerRadius(16);
    if (ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone)
        blur->layer()->setMaskedCorners(layers::minXMinYCorner | layers::maxXMinYCorner);
    host->blurView = blur;
    pager->view()->addSubview(blur);
    pager->view()->addSubview(panel);
    host->exifView->didMove(pager);

    const auto pan = host->exifView->panGestureRecognizer;
    pan->setMaximumNumberOfTouches(1);
    pan->setMinimumNumberOfTouches(1);
    pan->setCancelsTouchesInView(true);
    pan->setDelaysTouchesBegan(false);
    pan->setDelegate(host->exifView);
    std::weak_ptr<ExifPanelHost> weak = host;
    pan->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    panel->addGestureRecognizer(pan);
    host->layout();
    return host;
}

double ExifPanelHost::collapsedHeight() const {
    const auto pager = pager_.lock();
    const double bottom = pager ? pager->view()->safeAreaInsets().bottom : 0;
    return 124 + bottom;
}

// Taking the larger value keeps the range valid in a very low view. With a height of 844 and
// insets of 47 above and 34 below, this gives 844 - 47 - 24 = 773 against a collapsed 158. Without
// a pager both heights are 124.
double ExifPanelHost::expandedHeight() const {
    const auto pager = pager_.lock();
    if (!pager) return collapsedHeight();
    const auto view = pager->view();
    return std::max(collapsedHeight(), view->bounds().size.height - view->safeAreaInsets().top - 24);
}

void ExifPanelHost::setHeight(double height) {
    const auto pager = pager_.lock();
    if (!pager) return;
    const auto bounds = pager->view()->bounds();
    // On a tablet the sheet keeps a readable width, centred.
    const bool phone = ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone;
    // A view 1024 wide gives a sheet of 540 that starts at (1024 - 540) / 2 = 242.
    const double width = phone ? bounds.size.width : std::min(bounds.size.width, 540.0);
    const double y = offscreen_ ? bounds.size.height : bounds.size.height - height;
    // The frame is at least as high as the expanded panel, and what does not fit hangs below the
    // view. Up to that height a pull therefore moves the panel without resizing it, and its
    // contents need no new layout at each step.
    const gfx::Rect frame{(bounds.size.width - width) / 2, y, width, std::max(height, expandedHeight())};
    exifView->view()->setFrame(frame);
    if (blurView) blurView->setFrame(frame);
}

// Sets the frames directly; it is the animation block around the call in expand() and collapse()
// that makes the panel glide.
void ExifPanelHost::layout() { setHeight(expanded_ ? expandedHeight() : collapsedHeight()); }

// An expanded panel ignores the call in both directions unless evenWhenExpanded is true, so one
// sent off with true must also be brought back with true while it stays expanded.
void ExifPanelHost::setOffscreen(bool offscreen, bool evenWhenExpanded) {
    if (expanded_ && !evenWhenExpanded) return;
    offscreen_ = offscreen;
    layout();
}

// The flag changes first because layout() reads it inside the animation. The list may scroll only
// once the movement is over. The cells are not switched on here: the start of the pan did that.
void ExifPanelHost::expand() {
    expanded_ = true;
    if (const auto pager = pager_.lock()) pager->isExifExpanded = true;
    std::weak_ptr<ExifPanelHost> weak = weak_from_this();
    ui::View::animate(0.5, 0, 0.75, 0, ui::ViewAnimationOptions::curveEaseOut, [weak] {
        if (const auto self = weak.lock()) self->layout();
    }, [weak](bool) {
        if (const auto self = weak.lock()) self->exifView->collectionView()->setScrollEnabled(true);
    });
}

// Also ends a pan that began collapsed and did not open, undoing what its start had set up. The
// cells are switched off before the reload so that the reload takes the change in, and the offset
// returns to zero so that the next opening starts at the top.
void ExifPanelHost::collapse() {
    expanded_ = false;
    if (const auto pager = pager_.lock()) pager->isExifExpanded = false;
    exifView->shouldDisplayCells = false;
    exifView->collectionView()->reloadData();
    exifView->collectionView()->setScrollEnabled(false);
    exifView->collectionView()->setContentOffset({0, 0});
    std::weak_ptr<ExifPanelHost> weak = weak_from_this();
    ui::View::animate(0.2, [weak] {
        if (const auto self = weak.lock()) self->exifView->showButtons();
    });
    ui::View::animate(0.5, 0, 0.8, 0, ui::ViewAnimationOptions::curveEaseOut, [weak] {
        if (const auto self = weak.lock()) self->layout();
    });
}

void ExifPanelHost::handlePan(ui::PanGestureRecognizer& recognizer) {
    const auto pager = pager_.lock();
    if (!pager) return;
    const auto view = pager->view();
    const double low = collapsedHeight(), high = expandedHeight();
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began:
            panStartHeight_ = expanded_ ? high : low;
            // Coming from the collapsed state, the cells are loaded as soon as the finger moves,
            // so that the sheet has its contents while it is still rising.
            if (!expanded_) {
                std::weak_ptr<ExifPanelHost> weak = weak_from_this();
                ui::View::animate(0.1, [weak] {
                    if (const auto self = weak.lock()) self->exifView->hideButtons();
                });
                exifView->shouldDisplayCells = true;
                exifView->collectionView()->reloadData();
            }
            exifView->collectionView()->setScrollEnabled(false);
            break;
        case ui::GestureRecognizer::State::changed: {
            // The top edge follows 0.8 of the travel, with resistance past either end.
            double height = panStartHeight_ - 0.8 * recognizer.translation(view.get()).y;
            // Upward travel is negative: from 158, a pull of -200 gives 158 + 160 = 318. With an
            // upper end of 773, a computed 873 is 100 too far and becomes 773 + 10 = 783.
            if (height > high) height = high + std::sqrt(height - high);
            if (height < low) height = low - std::sqrt(low - height);
            setHeight(height);
            break;
        }
        case ui::GestureRecognizer::State::ended:
        // A cancelled pan settles like an ended one; otherwise the panel would stay where the
        // finger left it.
        case ui::GestureRecognizer::State::cancelled: {
            const double vy = recognizer.velocity(view.get()).y;
            // The visible height has to come from the top edge, since the frame's own height is at
            // least the expanded one wherever the panel stands.
            const double height = view->bounds().size.height - exifView->view()->frame().origin.y;
            // Above 800 points a second the direction alone decides, and up (negative) opens. A
            // slower release opens only beyond half the expanded height: with 773, a panel at 400
            // opens and one at 318 falls back.
            const bool open = std::abs(vy) > 800 ? vy < 0 : height > high / 2;
            if (open) {
                expand();
            } else {
                collapse();
            }
            break;
        }
        default: break;
    }
}

// Gives nullopt without a page. Asking again about the same asset reads nothing, and another asset
// replaces the remembered one. The first answer goes out before the picture and the depth result
// are known; these reach the remembered copy, not the value already returned.
std::optional<ExifPageInfo> ExifPanelHost::exifCurrentPage() {
    const auto pager = pager_.lock();
    const auto page = pager ? pager->firstPage() : nullptr;
    if (!page) return std::nullopt;
    const auto& asset = page->asset;
    if (cachedPage_ && cachedAsset_ == asset.localIdentifier()) return cachedPage_;
    ExifPageInfo info;
    info.isPhoto = asset.mediaType() != photos::MediaType::video;
    info.creationDate = asset.creationDate();
    if (*info.isPhoto) {
        std::optional<foundation::Bytes> file;
        // The handler writes to a local through a reference and the result is tested right after
        // the call, so this relies on the handler having run before requestImageData() returns.
        photos::ImageManager::defaultManager()->requestImageData(asset, [&file](std::optional<foundation::Bytes> data) {
            file = std::move(data);
        });
        if (file) {
            // Size and metadata are taken first, because the bytes are then moved into the
            // background block and are no longer usable here.
            info.assetFileSize = static_cast<std::int64_t>(file->size());
            info.exifDictionary = imaging::MetadataReader::read(*file).properties;
            // The picture for the histogram and the depth data take a full decode (seconds for a
            // large HEIF): they are read off the main queue and handed to the panel when ready.
            std::weak_ptr<ExifPanelHost> weak = weak_from_this();
            const std::string id = asset.localIdentifier();
            dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([weak, id, data = std::move(*file)]() mutable {
                std::shared_ptr<imaging::Image> picture;
                bool depth = false;
                if (auto source = imaging::ImageSource::create(std::move(data))) {
                    picture = source->thumbnail(0, kHistogramPictureSide);
                    depth = source->depthData(0) != nullptr;
                }
                // The remembered page and the views are touched on the main queue only. If this
                // method was called there too, the block cannot run before cachedPage_ is filled
                // at the end.
                dispatch::Queue::main()->async([weak, id, picture, depth] {
                    const auto self = weak.lock();
                    // The decode may outlast the host or the page: a result for an asset that is
                    // no longer the remembered one is dropped.
                    if (!self || !self->cachedPage_ || self->cachedAsset_ != id) return;
                    self->cachedPage_->exifImage = picture;
                    self->cachedPage_->hasDepthMaps = depth;
                    // The histogram card, if shown, draws the picture now; the depth buttons follow
                    // the depth data.
                    const auto cell = self->exifView->collectionView()->cellForItem({0, 2});
                    // The cast gives null for an absent cell as well as for one of another type;
                    // the picture then just stays in the remembered page.
                    if (const auto histogram = std::dynamic_pointer_cast<HistogramCell>(cell)) {
                        histogram->histogramView->histogramTimerDuration = 0;
                        histogram->histogramView->setImageRef(picture);
                        histogram->histogramView->updateHistogram();
                    }
                    self->exifView->updateBasicInfoCell();
                });
            });
        }
    }
    cachedAsset_ = asset.localIdentifier();
    cachedPage_ = std::move(info);
    return cachedPage_;
}

// A video gets an empty answer, while no page or another kind of asset gets none. For an image, a
// raw resource decides wherever it stands in the list; otherwise the first file name with a dot
// counts, its ending kept as written: IMG_1.HEIC gives HEIC.
std::optional<ExifViewVCDelegate::FileTypes> ExifPanelHost::fileTypeBadges() {
    const auto pager = pager_.lock();
    const auto page = pager ? pager->firstPage() : nullptr;
    if (!page) return std::nullopt;
    const auto& asset = page->asset;
    if (asset.mediaType() == photos::MediaType::video) return FileTypes{};
    if (asset.mediaType() != photos::MediaType::image) return std::nullopt;
    std::optional<std::string> first;
    for (const auto& resource : asset.resources()) {
        const auto& type = resource.uniformTypeIdentifier();
        if (type == "com.adobe.raw-image") return FileTypes{"DNG", std::nullopt};
        const auto dot = resource.originalFilename().rfind('.');
        if (!first && dot != std::string::npos) first = resource.originalFilename().substr(dot + 1);
    }
    return FileTypes{first, std::nullopt};
}

// Deleting, the outside editor and the depth work are the pager's own actions, which its pages
// do not offer yet: the panel's buttons for them do nothing here.
void ExifPanelHost::deleteCurrentAsset() {}

void ExifPanelHost::openInRederezo() {}

void ExifPanelHost::dismissCameraRoll() {
    const auto pager = pager_.lock();
    if (const auto roll = pager ? std::dynamic_pointer_cast<CameraRollVC>(pager->navigationController()) : nullptr)
        roll->dismissCameraRoll();
}

void ExifPanelHost::depthRequest(int, float) {}
