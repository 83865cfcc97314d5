#pragma once
// The camera roll's interface factory: its scenes made in code by identifier, and its segues
// ("showCollection" from an album cell to a grid, "showList" from a folder cell to a list), each
// prepared by its source and then pushed.

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace ui {
class View;
}

struct StoryboardSegue {
    std::string identifier;
    std::shared_ptr<ui::ViewController> source;
    std::shared_ptr<ui::ViewController> destination;
};

class CameraRollStoryboard {
public:
    static constexpr const char* name = "CameraRoll";
    static constexpr const char* albumListScene = "Camera Roll Album List Collection View";
    static constexpr const char* gridScene = "Camera Roll Grid Controller";
    static constexpr const char* showCollection = "showCollection";
    static constexpr const char* showList = "showList";

    // A new controller of the scene; throws std::invalid_argument for an unknown identifier.
    static std::shared_ptr<ui::ViewController> instantiateViewController(const std::string& identifier);
    // Makes the segue's destination, lets the source prepare it and pushes it on the source's
    // navigation stack. Throws std::invalid_argument for an unknown identifier.
    static void performSegue(const std::string& identifier, const std::shared_ptr<ui::ViewController>& source,
                             const std::shared_ptr<ui::View>& sender);
};

// A controller of the camera roll that prepares the segues it starts.
class SeguePreparing {
public:
    virtual ~SeguePreparing() = default;
    virtual void prepareForSegue(const StoryboardSegue& segue, const std::shared_ptr<ui::View>& sender) = 0;
};
