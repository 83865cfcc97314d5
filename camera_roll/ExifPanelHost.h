#pragma once
// The photo pager's side of the metadata panel: it owns the one ExifViewVC of a pager, lays it
// over the lower part of the pages, answers the panel's questions about the page on screen
// (reading the photo's metadata and a picture for the histogram once per asset), and pulls the
// panel up and down with the panel's pan.

#include "camera_roll/ExifViewVC.h"
#include "camera_roll/ExifViewVCDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <memory>
#include <optional>
#include <string>

class CameraRollPhotoPC;

class ExifPanelHost : public ExifViewVCDelegate, public std::enable_shared_from_this<ExifPanelHost> {
public:
    // Creates the panel, adds it to the pager as a child over its pages and attaches its pan.
    static std::shared_ptr<ExifPanelHost> attach(const std::shared_ptr<CameraRollPhotoPC>& pager);

    std::shared_ptr<ExifViewVC> exifView;
    // The blur behind the panel: the panel's own background is only tinted.
    std::shared_ptr<ui::View> blurView;

    // Places the panel for the pager's size: collapsed at the bottom, or expanded.
    void layout();
    // Moves the panel off screen (during the pop into the grid) or back.
    void setOffscreen(bool offscreen, bool evenWhenExpanded);
    void handlePan(ui::PanGestureRecognizer& recognizer);
    void expand();
    void collapse();

    double collapsedHeight() const;
    double expandedHeight() const;

    std::optional<ExifPageInfo> exifCurrentPage() override;
    std::optional<FileTypes> fileTypeBadges() override;
    void deleteCurrentAsset() override;
    void openInRederezo() override;
    void dismissCameraRoll() override;
    void depthRequest(int kind, float value) override;

private:
    void setHeight(double height);
    std::weak_ptr<CameraRollPhotoPC> pager_;
    bool expanded_ = false;
    bool offscreen_ = false;
    double panStartHeight_ = 0;
    // What was read of the page on screen, by asset.
    std::string cachedAsset_;
    std::optional<ExifPageInfo> cachedPage_;
};
