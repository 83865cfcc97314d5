#pragma once
// The share sheet: a sheet that offers the items it was given (files by their names) to the
// activities of the device. This device has no other application to share with, so the sheet
// lists the items and a Done button; whichever way the sheet goes, the completion runs once with
// no activity chosen.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActivityViewController : public ViewController {
public:
    // Called once when the sheet finishes: the chosen activity (none here) and whether it ran.
    using Completion = std::function<void(std::optional<std::string> activityType, bool completed)>;

    explicit ActivityViewController(std::vector<std::filesystem::path> items);

    const std::vector<std::filesystem::path>& items() const { return items_; }
    std::vector<std::string> excludedActivityTypes;
    Completion completionWithItemsHandler;

    // Closes the sheet as its Done button does.
    void finish();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

private:
    void complete();

    std::vector<std::filesystem::path> items_;
    std::shared_ptr<Label> itemsLabel_;
    std::shared_ptr<Button> doneButton_;
    bool completed_ = false;
};

}  // namespace ui
