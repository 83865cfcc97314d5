/*
 * Builds the camera roll's controllers from string identifiers and runs its segues. A segue goes
 * through the same factory as a direct request, so both give a fresh controller on each call, and
 * an unknown identifier throws before the source is asked to prepare anything.
 */
#include "camera_roll/CameraRollStoryboard.h"

#include "camera_roll/CameraRollAlbumListCG.h"
#include "camera_roll/CameraRollGC.h"
#include "platform/ui/NavigationController.h"

#include <stdexcept>

std::shared_ptr<ui::ViewController> CameraRollStoryboard::instantiateViewController(const std::string& identifier) {
    if (identifier == albumListScene) return std::make_shared<CameraRollAlbumListCG>();
    if (identifier == gridScene) return std::make_shared<CameraRollGC>();
    throw std::invalid_argument("the storyboard \"" + std::string(name) + "\" has no scene \"" + identifier + "\"");
}

void CameraRollStoryboard::performSegue(const std::string& identifier, const std::shared_ptr<ui::ViewController>& source,
                                        const std::shared_ptr<ui::View>& sender) {
    std::shared_ptr<ui::ViewController> destination;
    if (identifier == showCollection) {
        destination = instantiateViewController(gridScene);
    } else if (identifier == showList) {
        destination = instantiateViewController(albumListScene);
    } else {
        throw std::invalid_argument("the storyboard \"" + std::string(name) + "\" has no segue \"" + identifier + "\"");
    }
    // Preparing comes before the push, so the destination has its data when it goes on the stack;
    // a source that is null or no SeguePreparing skips this.
    if (const auto preparing = std::dynamic_pointer_cast<SeguePreparing>(source)) {
        preparing->prepareForSegue({identifier, source, destination}, sender);
    }
    if (const auto navigation = source ? source->navigationController() : nullptr) {
        navigation->pushViewController(destination, true);
    }
}
