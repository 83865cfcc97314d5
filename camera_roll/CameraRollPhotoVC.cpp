#include "camera_roll/CameraRollPhotoVC.h"

#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <utility>

CameraRollPhotoVC::CameraRollPhotoVC(photos::Asset asset_, int assetIndexNumber_)
    : asset(std::move(asset_)), assetIndexNumber(assetIndexNumber_) {}

void CameraRollPhotoVC::loadView() {
    const auto bounds = ui::Screen::main() ? ui::Screen::main()->bounds() : gfx::Rect{};
    const auto view = ui::View::make({{0, 0}, bounds.size});
    photoScrollView = std::make_shared<ui::ScrollView>(gfx::Rect{{0, 0}, bounds.size});
    photoScrollView->setScrollEnabled(false);
    photoScrollView->contentInsetAdjustmentBehavior = ui::ContentInsetAdjustmentBehavior::never;
    imageView = ui::ImageView::make();
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    photoScrollView->addSubview(imageView);
    view->addSubview(photoScrollView);
    setView(view);
}

void CameraRollPhotoVC::viewDidLoad() { loadImage(); }

void CameraRollPhotoVC::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    photoScrollView->setFrame(bounds);
    imageView->setFrame({{0, 0}, bounds.size});
}

void CameraRollPhotoVC::loadImage() {
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    const auto size = ui::Screen::main() ? ui::Screen::main()->bounds().size : gfx::Size{390, 844};
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestDeliveryMode::opportunistic;
    options.isNetworkAccessAllowed = true;
    std::weak_ptr<CameraRollPhotoVC> weak = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    photos::ImageManager(photos::Library::shared())
        .requestImage(asset, {size.width * scale, size.height * scale}, photos::ContentMode::aspectFit, options,
                      [weak](std::optional<gfx::Bitmap> image, const photos::ImageRequestInfo& info) {
                          if (!image) return;
                          dispatch::Queue::main()->async([weak, image = std::move(*image), degraded = info.isDegraded] {
                              const auto self = weak.lock();
                              // A degraded picture that comes after the final one is dropped.
                              if (!self || (degraded && self->hasFinalImage)) return;
                              self->hasFinalImage = self->hasFinalImage || !degraded;
                              self->imageView->setImage(ui::Image::withBitmap(image));
                          });
                      });
}

gfx::Rect CameraRollPhotoVC::imageFrame() const {
    const auto bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : gfx::Rect{};
    double w = asset.pixelWidth(), h = asset.pixelHeight();
    if (w <= 0 || h <= 0 || bounds.size.width <= 0 || bounds.size.height <= 0) return bounds;
    const double s = std::min(bounds.size.width / w, bounds.size.height / h);
    w *= s;
    h *= s;
    return {{(bounds.size.width - w) / 2, (bounds.size.height - h) / 2}, {w, h}};
}

void CameraRollPhotoVC::prepareMaskView(double cornerRadius) {
    if (!maskView) maskView = ui::View::make();
    maskView->setFrame(imageFrame());
    maskView->setBackgroundColor(gfx::Color::black());
    maskView->layer()->setCornerRadius(cornerRadius);
    view()->layer()->setMask(maskView->layer());
}

double CameraRollPhotoVC::maskScale(const gfx::Rect& rect) const {
    const auto mask = maskView ? maskView->bounds() : imageFrame();
    if (mask.size.width <= 0 || mask.size.height <= 0) return 1;
    return mask.size.width > mask.size.height ? rect.size.height / mask.size.height : rect.size.width / mask.size.width;
}

gfx::Rect CameraRollPhotoVC::squareCropRect() const {
    const auto mask = maskView ? maskView->bounds() : imageFrame();
    const double side = std::min(mask.size.width, mask.size.height);
    return {{mask.origin.x + (mask.size.width - side) / 2, mask.origin.y + (mask.size.height - side) / 2}, {side, side}};
}

void CameraRollPhotoVC::removeMaskView() {
    if (const auto view = viewIfLoaded()) view->layer()->setMask(nullptr);
    maskView.reset();
}
