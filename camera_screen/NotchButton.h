#pragma once
// A badge beside the notch of a notched phone: the file format on the left, the shooting mode on
// the right. Pressing it calls didPressButton.

#include "common/FileFormat.h"
#include "common/ShootingMode.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <variant>

class NotchButton : public ui::View {
public:
    NotchButton();
    static std::shared_ptr<NotchButton> make() { return std::make_shared<NotchButton>(); }

    // What the badge draws: a shooting mode's mark, a file format's badge, or nothing, as a new
    // badge does until its owner sets its icon. Set it and call setNeedsDisplay().
    using Icon = std::variant<std::monostate, ShootingMode, FileFormat>;
    const Icon& icon() const { return icon_; }
    void setIcon(const Icon& icon) { icon_ = icon; }
    // Run by a release inside the badge.
    void setDidPressButton(std::function<void()> action) { didPressButton_ = std::move(action); }

    void draw(const gfx::Rect& rect) override;
    // A press shrinks the badge to 0.8 (keeping the turn the owner gave it); a release inside runs
    // didPressButton.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void animateScale(double scale, double duration);

    Icon icon_;
    std::function<void()> didPressButton_;
};
