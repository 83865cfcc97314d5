#pragma once
// The share sheet: a panel that lists the items it was given (files by their names) and the
// activities of the device. This device has no other application to share with; it offers "Save
// to Files", which copies every item into the data folder's "Files" folder (never replacing a
// file there: a taken name gets " 2", " 3"…), and "Cancel". Either way the sheet goes and its
// completion runs exactly once: the activity and whether it completed, or no activity and false
// (cancelled, or the sheet went another way). The sheet never deletes or changes its items' files.
//
// On a phone the panel rises from the bottom; on a tablet it stands beside its popover anchor,
// as a popover would.

#include "platform/ui/ActivityItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class ActivityViewController : public ViewController {
public:
    // The activity type of "Save to Files".
    static constexpr const char* kSaveToFiles = "saveToFiles";
    static constexpr double kPanelWidth = 320;
    static constexpr double kRowHeight = 56;

    // Called once when the sheet finishes: the chosen activity and whether it ran to its end.
    using Completion = std::function<void(std::optional<std::string> activityType, bool completed)>;

    // Where "Save to Files" puts the items: the Files folder of the device's data folder.
    static std::filesystem::path filesFolder();
    // Removes what a "Save to Files" cut short left there (its temporary files); run at launch.
    static void removeUnfinishedSaves();

    explicit ActivityViewController(std::vector<std::filesystem::path> items);
    explicit ActivityViewController(std::vector<ActivityItem> items);

    const std::vector<ActivityItem>& activityItems() const { return items_; }
    // Excluded types are not offered ("saveToFiles" among them removes that row).
    std::vector<std::string> excludedActivityTypes;
    Completion completionWithItemsHandler;
    // On a tablet, the view the panel stands beside.
    std::weak_ptr<View> popoverSourceView;

    // The activity types offered, in the order of their rows.
    std::vector<std::string> offeredActivityTypes() const;
    // Runs an offered activity as a tap on its row does; false for one not offered, or once done.
    bool performActivity(const std::string& activityType);
    // Closes the sheet as its Cancel row does.
    void cancel();
    // The same as cancel().
    void finish() { cancel(); }

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

private:
    bool saveToFiles();
    void close(std::optional<std::string> activityType, bool completed);
    void complete(std::optional<std::string> activityType, bool completed);

    std::vector<ActivityItem> items_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> itemsLabel_;
    std::vector<std::shared_ptr<Button>> rows_;
    std::shared_ptr<Button> cancelButton_;
    std::optional<std::pair<std::optional<std::string>, bool>> outcome_;
    bool finishing_ = false;
    bool completed_ = false;
};

}  // namespace ui
