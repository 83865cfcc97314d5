// A view that shows an image, placed in its bounds by the view's content mode (scale to fill by
// default; aspect fit, aspect fill, centre, edges...). A template image is drawn in the view's
// tint colour, and follows it. While highlighted, the view shows its highlighted image, when it
// has one. The intrinsic size is the image's size in points (none without an image).
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(std::shared_ptr<Image> image, std::shared_ptr<Image> highlightedImage = nullptr);
    explicit ImageView(const gfx::Rect& frame);
    static std::shared_ptr<ImageView> make(std::shared_ptr<Image> image = nullptr,
                                           std::shared_ptr<Image> highlightedImage = nullptr);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The image shown now (the highlighted one while highlighted, when there is one).
    std::shared_ptr<Image> displayedImage() const;
    // Where the image lies in the bounds under the content mode.
    gfx::Rect imageRect() const;

    gfx::Size intrinsicContentSize() const override;
    gfx::Size sizeThatFits(gfx::Size size) const override;

    void tintColorDidChange() override;
    void traitCollectionDidChange(const TraitCollection& previous) override;
    void didMoveToWindow() override;

private:
    void refresh();

    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
};

}  // namespace ui
