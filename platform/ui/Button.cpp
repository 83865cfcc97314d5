/*
 * Shows a title and an image chosen by control state, and lays them side by side. Setters store
 * values per state and call updateContent, which resolves those for the current state, fills the
 * label and image view and asks for layout; changes of state or tint take the same path. Layout
 * and intrinsic size both measure through titleSize and imageSize, where a hidden part counts as
 * zero. The subviews exist from construction but join the button only once it is owned by a shared
 * pointer, so several entry points try to attach them.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

namespace button {

// The order in which the parts of a combined state stand in for it.
constexpr ControlState kFallbacks[] = {ControlState::selected, ControlState::highlighted, ControlState::disabled};

}  // namespace button

std::optional<ButtonType> buttonTypeFromRaw(int raw) {
    if (raw < 0 || raw > 1) return std::nullopt;
    return static_cast<ButtonType>(raw);
}

// Cannot attach the subviews, because no shared pointer owns the button during construction;
// make() or a later call does it.
Button::Button(ButtonType type)
    : type_(type),
      titleLabel_(Label::make()),
      imageView_(ImageView::make()) {
    titleLabel_->setFont(gfx::Font::systemFont(kDefaultFontSize));
    titleLabel_->setHidden(true);
    imageView_->setHidden(true);
    updateContent();
}

Button::Button(const gfx::Rect& frame) : Button(ButtonType::custom) {
    setFrame(frame);
}

std::shared_ptr<Button> Button::make(ButtonType type, const gfx::Rect& frame) {
    auto button = std::make_shared<Button>(type);
    button->setFrame(frame);
    button->attachSubviews();
    return button;
}

// Tries the exact combination, then its parts in the order of kFallbacks, then the normal state
// under key 0. For a button both selected and highlighted with no value for the pair, a selected
// value wins over a highlighted one, and a normal value is used if neither is set.
template <typename T>
std::optional<T> Button::lookUp(const std::map<unsigned, T>& values, ControlState state) {
    const unsigned bits = static_cast<unsigned>(state);
    if (auto exact = values.find(bits); exact != values.end()) return exact->second;
    for (ControlState part : button::kFallbacks) {
        const unsigned b = static_cast<unsigned>(part);
        if ((bits & b) == 0) continue;
        if (auto found = values.find(b); found != values.end()) return found->second;
    }
    if (auto normal = values.find(0); normal != values.end()) return normal->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    // Passing no title removes the entry, so the state falls back again; an empty string is a
    // value of its own and hides the label for that state.
    if (title) titles_[static_cast<unsigned>(state)] = std::move(*title);
    else titles_.erase(static_cast<unsigned>(state));
    updateContent();
}

std::optional<std::string> Button::title(ControlState state) const {
    return lookUp(titles_, state);
}

void Button::setTitleColor(std::optional<gfx::Color> color, ControlState state) {
    if (color) titleColors_.insert_or_assign(static_cast<unsigned>(state), *color);
    else titleColors_.erase(static_cast<unsigned>(state));
    updateContent();
}

std::optional<gfx::Color> Button::titleColor(ControlState state) const {
    return lookUp(titleColors_, state);
}

// A colour set for the normal state also answers for disabled through the fallback, so the grey
// and the tint below apply only when the lookup finds nothing at all.
gfx::Color Button::currentTitleColor() const {
    if (auto set = titleColor(state())) return *set;
    if (type_ == ButtonType::system) {
        if (!isEnabled()) return gfx::Color::fromWhite(0.6, 1);
        return tintColor();
    }
    return gfx::Color::white();
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state) {
    if (image) images_[static_cast<unsigned>(state)] = std::move(image);
    else images_.erase(static_cast<unsigned>(state));
    updateContent();
}

std::shared_ptr<Image> Button::image(ControlState state) const {
    return lookUp(images_, state).value_or(nullptr);
}

// Attaches first, so the caller gets a label that is already in the button whenever that is
// possible.
const std::shared_ptr<Label>& Button::titleLabel() {
    attachSubviews();
    return titleLabel_;
}

const std::shared_ptr<ImageView>& Button::imageView() {
    attachSubviews();
    return imageView_;
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    if (insets == contentEdgeInsets_) return;
    contentEdgeInsets_ = insets;
    // These insets are part of the intrinsic size, unlike the title and image insets, which only
    // call for a new layout.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::attachSubviews() {
    // Subviews need the button's shared pointer: until it has one they wait.
    if (weak_from_this().expired()) return;
    // The parent check makes repeated calls harmless, which matters as each layout pass makes one.
    if (imageView_->superview().get() != this) addSubview(imageView_);
    if (titleLabel_->superview().get() != this) addSubview(titleLabel_);
}

void Button::didMoveToSuperview() {
    Control::didMoveToSuperview();
    attachSubviews();
}

void Button::controlStateDidChange() {
    updateContent();
}

void Button::tintColorDidChange() {
    updateContent();
}

void Button::updateContent() {
    // Measured before anything changes, to be compared with the size at the end.
    const gfx::Size before{titleSize().width + imageSize().width, std::max(titleSize().height, imageSize().height)};
    const std::optional<std::string> text = currentTitle();
    titleLabel_->setText(text.value_or(std::string()));
    // An empty title hides the label, so that it takes no room in the measurements.
    titleLabel_->setHidden(!text || text->empty());
    titleLabel_->setTextColor(currentTitleColor());

    std::shared_ptr<Image> source = currentImage();
    // Compares with the image as it was set, not with the template made from it, so an unchanged
    // image is not converted and set again at each update.
    if (source != imageSource_) {
        imageSource_ = source;
        // System buttons show their images as templates in the tint.
        if (source && type_ == ButtonType::system && source->renderingMode() == ImageRenderingMode::automatic) {
            source = source->withRenderingMode(ImageRenderingMode::alwaysTemplate);
        }
        imageView_->setImage(source);
    }
    const bool shown = imageSource_ != nullptr;
    imageView_->setHidden(!shown);

    // Only system buttons dim while highlighted; custom ones show the state through the values set
    // for it.
    const double alpha = type_ == ButtonType::system && isHighlighted() ? kHighlightedAlpha : 1.0;
    titleLabel_->setAlpha(alpha);
    imageView_->setAlpha(alpha);

    const gfx::Size after{titleSize().width + imageSize().width, std::max(titleSize().height, imageSize().height)};
    // A new colour or a state with equal sizes leaves the intrinsic size alone, sparing the
    // surrounding layout.
    if (!(after == before)) invalidateIntrinsicContentSize();
    setNeedsLayout();
}

gfx::Size Button::titleSize() const {
    if (titleLabel_->isHidden()) return {0, 0};
    return titleLabel_->intrinsicContentSize();
}

gfx::Size Button::imageSize() const {
    if (imageView_->isHidden() || !imageView_->image()) return {0, 0};
    return imageView_->image()->size();
}

// Widths add up and the taller part sets the height: a 60 by 20 title and a 24 by 24 image, with
// insets of 10 at the sides and 5 above and below, give 104 by 34.
gfx::Size Button::intrinsicContentSize() const {
    const gfx::Size t = titleSize();
    const gfx::Size i = imageSize();
    return {t.width + i.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
            std::max(t.height, i.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

// The offered size is ignored, so a long title is not wrapped to fit it here.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    return intrinsicContentSize();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    if (alignment == contentAlignment_) return;
    contentAlignment_ = alignment;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    if (insets == titleEdgeInsets_) return;
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    if (insets == imageEdgeInsets_) return;
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::layoutSubviews() {
    // Catches a button made without make(), before its parts are placed.
    attachSubviews();
    Control::layoutSubviews();
    const gfx::Rect content = bounds().inset(contentEdgeInsets_);
    const gfx::Size i = imageSize();
    gfx::Size t = titleSize();
    // The title gives way when both do not fit; a title of several lines wraps into its room.
    const double room = std::max(0.0, content.size.width - i.width - titleEdgeInsets_.left - titleEdgeInsets_.right);
    // The image keeps its full width: with content 100 wide, an image of 24 and title insets of 4
    // on each side, room is 68, and a title of 90 is cut to that.
    if (t.width > room) {
        t.width = room;
        if (titleLabel_->numberOfLines() != 1) {
            // Narrowing adds lines, so the height is measured again, but held to the content's
            // height.
            t.height = std::min(titleLabel_->sizeThatFits({room, content.size.height}).height, content.size.height);
        }
    }
    const double total = i.width + t.width;
    // The pair is placed as one block: a total of 92 in a content width of 100 starts 4 in when
    // centred, 0 at the left and 8 at the right.
    double x = content.origin.x + (content.size.width - total) / 2;
    if (contentAlignment_ == ContentHorizontalAlignment::left) x = content.origin.x;
    if (contentAlignment_ == ContentHorizontalAlignment::right) x = content.maxX() - total;
    const double midY = content.origin.y + content.size.height / 2;
    // The shift an element's insets give it under the alignment.
    const auto shift = [this](const EdgeInsets& insets) {
        // When centred, an inset moves the part by half the difference: left 10 and right 0 shift
        // it by 5. Aligned left it moves the full 10, aligned right not at all.
        double dx = (insets.left - insets.right) / 2;
        if (contentAlignment_ == ContentHorizontalAlignment::left) dx = insets.left;
        if (contentAlignment_ == ContentHorizontalAlignment::right) dx = -insets.right;
        return gfx::Point{dx, (insets.top - insets.bottom) / 2};
    };
    const gfx::Point imageShift = shift(imageEdgeInsets_);
    const gfx::Point titleShift = shift(titleEdgeInsets_);
    // The image comes first and the title starts at its unshifted right edge, so each part's
    // insets move that part alone and can make the two overlap.
    imageView_->setFrame({x + imageShift.x, midY - i.height / 2 + imageShift.y, i.width, i.height});
    titleLabel_->setFrame({x + i.width + titleShift.x, midY - t.height / 2 + titleShift.y, t.width, t.height});
}

}  // namespace ui
