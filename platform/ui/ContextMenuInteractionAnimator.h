#pragma once
// Handed to the delegate when the preview of a context menu is tapped: the delegate adds what is
// to happen (open the previewed item). The animations run once the menu has gone, then the
// completions, each once.

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ViewController;

class ContextMenuInteractionAnimator {
public:
    enum class CommitStyle : int { dismiss = 0, pop = 1 };

    CommitStyle preferredCommitStyle = CommitStyle::pop;
    // The preview controller shown, if any.
    std::shared_ptr<ViewController> previewViewController;

    void addAnimations(std::function<void()> animations) { animations_.push_back(std::move(animations)); }
    void addCompletion(std::function<void()> completion) { completions_.push_back(std::move(completion)); }

    // Runs the animations, then the completions, and forgets them.
    void run() {
        auto animations = std::move(animations_);
        auto completions = std::move(completions_);
        animations_.clear();
        completions_.clear();
        for (auto& block : animations) if (block) block();
        for (auto& block : completions) if (block) block();
    }

private:
    std::vector<std::function<void()>> animations_;
    std::vector<std::function<void()>> completions_;
};

}  // namespace ui
