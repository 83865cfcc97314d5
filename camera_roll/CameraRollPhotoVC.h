#pragma once
// One photo of the camera roll, shown whole on the screen (the page of the pager). This is the
// page's least form: the still at screen resolution, the mask that crops it into a square while
// it flies into a thumbnail or the camera-roll button, and the geometry the transitions use.

#include "platform/photos/Asset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>

class CameraRollPhotoVC : public ui::ViewController {
public:
    CameraRollPhotoVC(photos::Asset asset, int assetIndexNumber);

    const photos::Asset asset;
    const int assetIndexNumber;
    // Holds the photo; its zoom scale stays 1 until zooming comes.
    std::shared_ptr<ui::ScrollView> photoScrollView;
    double zoomScale = 1;
    std::shared_ptr<ui::ImageView> imageView;
    // A video's play button; none for photos.
    std::shared_ptr<ui::View> videoPlayButton;
    // Crops the page while it flies; none otherwise.
    std::shared_ptr<ui::View> maskView;
    // Whether the final (not degraded) picture has arrived.
    bool hasFinalImage = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The photo's rectangle in the page's view (aspect fit).
    gfx::Rect imageFrame() const;
    // A mask the size of the photo, with the corner radius.
    void prepareMaskView(double cornerRadius);
    // The ratio of `rect` to the mask along the mask's shorter side.
    double maskScale(const gfx::Rect& rect) const;
    // The centred square of the mask.
    gfx::Rect squareCropRect() const;
    void removeMaskView();

private:
    void loadImage();
};
