// A push button: a title and an image (per control state), side by side and centred in the
// bounds inset by contentEdgeInsets, over the view's background. A tap is its primary action.
//
// Per-state values: a value set for a state is used in that state; a state without one takes the
// value of its selected, highlighted or disabled part (in that order), and finally the normal
// state's. Title colours default to the tint for system buttons and to white for custom ones.
// System buttons draw their images as templates in the tint, dim their content while highlighted
// and grey their title while disabled.
//
// The title label and image view are the button's subviews from the first time the button is
// owned by a shared pointer and laid out (or asked for them); their text, colour and image follow
// the button's state, while their other properties (font, lines, shrinking) are the caller's.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

enum class ButtonType : int { custom = 0, system = 1 };
std::optional<ButtonType> buttonTypeFromRaw(int raw);

class Button : public Control {
public:
    static constexpr double kDefaultFontSize = 15;
    // The opacity of a system button's content while highlighted.
    static constexpr double kHighlightedAlpha = 0.2;

    explicit Button(ButtonType type = ButtonType::custom);
    explicit Button(const gfx::Rect& frame);
    static std::shared_ptr<Button> make(ButtonType type = ButtonType::custom, const gfx::Rect& frame = {});

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
    std::optional<std::string> title(ControlState state = ControlState::normal) const;
    std::optional<std::string> currentTitle() const { return title(state()); }

    void setTitleColor(std::optional<gfx::Color> color, ControlState state = ControlState::normal);
    std::optional<gfx::Color> titleColor(ControlState state = ControlState::normal) const;
    gfx::Color currentTitleColor() const;

    void setImage(std::shared_ptr<Image> image, ControlState state = ControlState::normal);
    std::shared_ptr<Image> image(ControlState state = ControlState::normal) const;
    std::shared_ptr<Image> currentImage() const { return image(state()); }

    const std::shared_ptr<Label>& titleLabel();
    const std::shared_ptr<ImageView>& imageView();

    // Recorded only: this device has no pointer.
    bool isPointerInteractionEnabled() const { return pointerInteractionEnabled_; }
    void setPointerInteractionEnabled(bool enabled) { pointerInteractionEnabled_ = enabled; }

    const EdgeInsets& contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);

    // Where the content sits across the bounds inset by contentEdgeInsets (centred by default).
    // The image and the title are each moved by their own insets from where they would sit: by
    // the left inset when aligned left, the right inset when aligned right, and half their
    // difference when centred (top and bottom alike). These insets take no part in the
    // intrinsic size.
    enum class ContentHorizontalAlignment : int { center = 0, left = 1, right = 2 };
    ContentHorizontalAlignment contentHorizontalAlignment() const { return contentAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    const EdgeInsets& titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    gfx::Size intrinsicContentSize() const override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void tintColorDidChange() override;

protected:
    void controlStateDidChange() override;
    bool triggersPrimaryActionOnTap() const override { return true; }

private:
    template <typename T>
    static std::optional<T> lookUp(const std::map<unsigned, T>& values, ControlState state);
    void attachSubviews();
    void updateContent();
    gfx::Size titleSize() const;
    gfx::Size imageSize() const;

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, gfx::Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Image> imageSource_;  // the state's image the image view shows
    EdgeInsets contentEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    ContentHorizontalAlignment contentAlignment_ = ContentHorizontalAlignment::center;
    bool pointerInteractionEnabled_ = false;
};

}  // namespace ui
