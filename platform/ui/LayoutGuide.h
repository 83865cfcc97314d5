// A rectangle that takes part in layout like a view without being one. A view's safe-area guide
// and layout-margins guide follow its bounds inset by its safe-area insets or its margins; a guide
// added with View::addLayoutGuide is placed by constraints. A scroll view's frame guide is its
// visible rectangle; its content guide is its content at zoom scale 1, which starts at the
// content's origin and whose size, when constraints decide it, becomes the content size.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/LayoutAnchor.h"

#include <memory>
#include <string>

namespace ui {

class View;

class LayoutGuide : public std::enable_shared_from_this<LayoutGuide> {
public:
    enum class Kind { free, safeArea, layoutMargins, scrollFrame, scrollContent };

    LayoutGuide() = default;
    static std::shared_ptr<LayoutGuide> make() { return std::make_shared<LayoutGuide>(); }

    Kind kind() const { return kind_; }
    std::shared_ptr<View> owningView() const { return owningView_.lock(); }
    // The guide's rectangle in its owning view's coordinates (a free guide: as last laid out).
    gfx::Rect layoutFrame() const;

    std::string identifier;

    LayoutAnchor leadingAnchor() const { return anchor(LayoutAttribute::leading); }
    LayoutAnchor trailingAnchor() const { return anchor(LayoutAttribute::trailing); }
    LayoutAnchor leftAnchor() const { return anchor(LayoutAttribute::left); }
    LayoutAnchor rightAnchor() const { return anchor(LayoutAttribute::right); }
    LayoutAnchor topAnchor() const { return anchor(LayoutAttribute::top); }
    LayoutAnchor bottomAnchor() const { return anchor(LayoutAttribute::bottom); }
    LayoutAnchor widthAnchor() const { return anchor(LayoutAttribute::width); }
    LayoutAnchor heightAnchor() const { return anchor(LayoutAttribute::height); }
    LayoutAnchor centerXAnchor() const { return anchor(LayoutAttribute::centerX); }
    LayoutAnchor centerYAnchor() const { return anchor(LayoutAttribute::centerY); }

private:
    friend class View;
    friend class LayoutEngine;
    friend class ScrollView;
    LayoutAnchor anchor(LayoutAttribute attribute) const;

    Kind kind_ = Kind::free;
    std::weak_ptr<View> owningView_;
    gfx::Rect solvedFrame_;
};

}  // namespace ui
