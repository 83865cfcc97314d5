/*
 * Shows a share sheet over its presenter and copies the shared items into the Files folder when
 * the save row is picked. A tap on a row goes through performActivity, which does the work at
 * once, and then through close, which records the outcome and dismisses the sheet. The dismissal
 * and the view's disappearance both lead to complete, and a flag there lets just the first of them
 * reach the caller's handler. The exclusions should be set before the view loads, because the rows
 * are built once, in loadView.
 */
#include "platform/ui/ActivityViewController.h"

#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/ui/PopoverPlacement.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace fs = std::filesystem;

namespace activity_view_controller {

// Pairs the type string that callers and the completion see with the title its row shows.
struct Offered {
    const char* type;
    const char* title;
};
constexpr Offered kActivities[] = {{ActivityViewController::kSaveToFiles, "Save to Files"}};

// A name not yet taken in `folder`: the name itself, else "stem 2.ext", "stem 3.ext"…
fs::path freeName(const fs::path& folder, const std::string& name) {
    // The number goes between stem and extension: "a.jpg" becomes "a 2.jpg", then "a 3.jpg". Only
    // the last extension is split off, so "b.tar.gz" becomes "b.tar 2.gz".
    const fs::path plain(name);
    std::error_code code;
    // A name is taken by whatever stands there, a link that leads nowhere included.
    const auto taken = [&](const fs::path& path) { return fs::exists(fs::symlink_status(path, code)); };
    if (!taken(folder / plain)) return folder / plain;
    for (int n = 2;; ++n) {
        const fs::path candidate = folder / (plain.stem().string() + " " + std::to_string(n) + plain.extension().string());
        if (!taken(candidate)) return candidate;
    }
}

// Whether the Files folder is (or can be made) a folder of its own: a link there, wherever it
// leads, or a file in its place is set aside, so that nothing is written or removed through it.
bool makeOwnFolder(const fs::path& folder) {
    // The result has three cases: an error, a path to which something was moved, or no path
    // because nothing had to move. True does not promise that the folder exists, so saveToFiles
    // still creates it afterwards.
    const auto setAside = foundation::FileSystem::setAsideUnlessFolder(folder);
    if (!setAside) {
        foundation::logMessage(foundation::LogLevel::Error, "Save to Files: " + setAside.error());
        return false;
    }
    if (*setAside) {
        foundation::logMessage(foundation::LogLevel::Warning, "Save to Files: " + folder.string() +
                                                                  " was not a folder of its own (a link or a file); it is kept as " +
                                                                  (*setAside)->string() + " and a new folder takes its place");
    }
    return true;
}

std::vector<ActivityItem> fileItems(std::vector<fs::path> paths) {
    std::vector<ActivityItem> items;
    for (auto& path : paths) items.push_back(ActivityItem::withFile(std::move(path)));
    return items;
}

}  // namespace activity_view_controller

ActivityViewController::ActivityViewController(std::vector<fs::path> items) : ActivityViewController(activity_view_controller::fileItems(std::move(items))) {}

ActivityViewController::ActivityViewController(std::vector<ActivityItem> items) : items_(std::move(items)) {
    // This style keeps the presenter visible behind the sheet, so the translucent black root view
    // dims it.
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

// Works the list out afresh on each call from the exclusions as they stand. A type excluded after
// the view has loaded keeps its row, but performActivity then refuses it.
std::vector<std::string> ActivityViewController::offeredActivityTypes() const {
    std::vector<std::string> types;
    for (const auto& activity : activity_view_controller::kActivities) {
        if (std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), activity.type) == excludedActivityTypes.end()) {
            types.emplace_back(activity.type);
        }
    }
    return types;
}

void ActivityViewController::loadView() {
    auto root = View::make(Screen::main()->bounds());
    root->setBackgroundColor(gfx::Color::fromWhite(0, 0.3));
    panel_ = View::make();
    panel_->setBackgroundColor(gfx::Color::dynamic(gfx::Color::fromWhite(0.95), gfx::Color::fromWhite(0.11)));
    panel_->layer()->setCornerRadius(13);
    panel_->layer()->setMasksToBounds(true);
    itemsLabel_ = Label::make();
    itemsLabel_->setNumberOfLines(0);
    itemsLabel_->setTextAlignment(TextAlignment::center);
    itemsLabel_->setTextColor(gfx::Color::secondaryLabel());
    std::string text;
    // A line break goes before each name but the first, so two files read "a.jpg\nb.jpg". The
    // layout counts on one line per item.
    for (const auto& item : items_) text += (text.empty() ? "" : "\n") + item.displayName();
    itemsLabel_->setText(text);
    panel_->addSubview(itemsLabel_);
    // The controller owns the buttons and the buttons own these closures, so a strong reference
    // here would form a cycle that keeps the sheet alive.
    std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(sharedThis());
    const auto rowColor = gfx::Color::dynamic(gfx::Color::white(), gfx::Color::fromWhite(0.17));
    for (const auto& type : offeredActivityTypes()) {
        // The search always finds an entry, because offeredActivityTypes takes its types from this
        // same table.
        const auto* activity = std::find_if(std::begin(activity_view_controller::kActivities),
                                            std::end(activity_view_controller::kActivities),
                                            [&](const activity_view_controller::Offered& o) { return type == o.type; });
        auto row = Button::make(ButtonType::system);
        row->setTitle(std::string(activity->title));
        row->setAccessibilityLabel(activity->title);
        row->setBackgroundColor(rowColor);
        row->addTarget([weak, type](Control&) {
            if (const auto self = weak.lock()) self->performActivity(type);
        }, ControlEvent::touchUpInside);
        panel_->addSubview(row);
        rows_.push_back(row);
    }
    cancelButton_ = Button::make(ButtonType::system);
    cancelButton_->setTitle(std::string("Cancel"));
    cancelButton_->setAccessibilityLabel("Cancel");
    cancelButton_->setBackgroundColor(rowColor);
    cancelButton_->addTarget([weak](Control&) {
        if (const auto self = weak.lock()) self->cancel();
    }, ControlEvent::touchUpInside);
    panel_->addSubview(cancelButton_);
    root->addSubview(panel_);
    setView(root);
}

void ActivityViewController::viewDidLayoutSubviews() {
    const auto b = view()->bounds();
    const auto safe = view()->safeAreaInsets();
    // Allows 24 points per item plus 24 of padding: three items give 96, and an empty list is
    // measured as one item, 48.
    const double labelHeight = 24.0 * static_cast<double>(std::max<std::size_t>(1, items_.size())) + 24;
    // Counts the offered rows, the cancel row and a one-point gap after each offered row. One item
    // and one row give 48 + 112 + 1 = 161, which is where the cancel row set below ends: 48 + 57 +
    // 56.
    const double height = labelHeight + kRowHeight * static_cast<double>(rows_.size() + 1) + 1.0 * static_cast<double>(rows_.size());
    // Leaves at least 8 points at each side inside the safe area: 300 points without insets give a
    // width of 284, and 390 give the full 320.
    const double width = std::min(kPanelWidth, b.size.width - safe.left - safe.right - 16);
    gfx::Rect frame{std::round((b.size.width - width) / 2), b.size.height - safe.bottom - 8 - height, width, height};
    // A frame beside the anchor replaces the bottom one when there is one. The rows below are
    // placed in the panel's own coordinates, so they suit either position.
    if (const auto beside = PopoverPlacement::besideAnchor(*view(), popoverSourceView.lock(), frame.size)) frame = *beside;
    panel_->setFrame(frame);
    itemsLabel_->setFrame({16, 8, width - 32, labelHeight - 16});
    double y = labelHeight;
    for (const auto& row : rows_) {
        row->setFrame({0, y, width, kRowHeight});
        y += kRowHeight + 1;
    }
    cancelButton_->setFrame({0, y, width, kRowHeight});
}

// True means that the activity was run, not that it succeeded; a failed save still closes the
// sheet and reaches the completion as false.
bool ActivityViewController::performActivity(const std::string& activityType) {
    if (finishing_) return false;
    const auto offered = offeredActivityTypes();
    if (std::find(offered.begin(), offered.end(), activityType) == offered.end()) return false;
    bool completed = false;
    if (activityType == kSaveToFiles) completed = saveToFiles();
    close(activityType, completed);
    return true;
}

bool ActivityViewController::saveToFiles() {
    const fs::path folder = filesFolder();
    // This comes before the folder is created, since a link or file in its place has to be moved
    // out of the way first.
    if (!activity_view_controller::makeOwnFolder(folder)) return false;
    if (const auto made = foundation::FileSystem::createDirectories(folder); !made) {
        foundation::logMessage(foundation::LogLevel::Error, "Save to Files: " + made.error());
        return false;
    }
    for (const auto& item : items_) {
        // The free name is looked up just before each write, so items with equal names in one
        // batch do not collide: the second "Shared Item.jpg" becomes "Shared Item 2.jpg".
        const fs::path target = activity_view_controller::freeName(folder, item.displayName());
        foundation::Result<void> saved;
        if (item.data) {
            saved = foundation::FileSystem::writeAtomically(target, *item.data);
        } else if (item.file) {
            saved = foundation::FileSystem::copyAtomically(*item.file, target);
        }
        if (!saved) {
            foundation::logMessage(foundation::LogLevel::Error, "Save to Files: " + saved.error());
            // The first failure ends the save. Items copied before it stay in the folder, although
            // the outcome is reported as not completed.
            return false;
        }
    }
    return true;
}

fs::path ActivityViewController::filesFolder() { return device::DeviceStorage::dataFolder() / "Files"; }

void ActivityViewController::removeUnfinishedSaves() {
    const fs::path folder = filesFolder();
    // The check comes first so that the clean-up cannot delete files through a link that stands in
    // for the folder.
    if (activity_view_controller::makeOwnFolder(folder)) foundation::FileSystem::removeUnfinishedWrites(folder);
}

void ActivityViewController::cancel() {
    if (finishing_) return;
    close(std::nullopt, false);
}

void ActivityViewController::close(std::optional<std::string> activityType, bool completed) {
    // Set before the dismissal starts, so that further taps on a row or on Cancel are ignored
    // while the sheet is leaving.
    finishing_ = true;
    // Stored before dismissing because viewDidDisappear may run ahead of the dismissal's own
    // callback, and would otherwise report a cancel.
    outcome_ = std::make_pair(activityType, completed);
    std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(sharedThis());
    // A sheet that nobody presented has no dismissal to wait for, so it finishes right here.
    if (!presentingViewController()) {
        complete(std::move(activityType), completed);
        return;
    }
    dismiss(true, [weak, activityType, completed] {
        if (const auto self = weak.lock()) self->complete(activityType, completed);
    });
}

void ActivityViewController::viewDidDisappear(bool animated) {
    // Closed by a row: its outcome. Gone another way (a swipe, the presenter going away): the
    // sheet still finishes, cancelled.
    if (outcome_) complete(outcome_->first, outcome_->second);
    else complete(std::nullopt, false);
}

void ActivityViewController::complete(std::optional<std::string> activityType, bool completed) {
    if (completed_) return;
    // Set before the handler is called, so a handler that leads back here cannot run a second
    // time.
    completed_ = true;
    if (completionWithItemsHandler) completionWithItemsHandler(std::move(activityType), completed);
}

}  // namespace ui
