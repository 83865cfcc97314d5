#pragma once
// The voice-shortcuts page of the settings sheet: one row per camera action the user can bind to
// a spoken phrase. A row shows whether a voice shortcut for its activity exists; a tap opens the
// add sheet for a new phrase or the edit sheet for the existing one. The list is built once when
// the page loads; only the rows' states change, from the voice-shortcut service's answers.

#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/UUID.h"
#include "platform/intents/AddVoiceShortcutViewController.h"
#include "platform/intents/EditVoiceShortcutViewController.h"
#include "platform/intents/VoiceShortcut.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "artwork/SettingsIconView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SiriShortcutsVC : public ui::TableViewController,
                        public intents::AddVoiceShortcutViewControllerDelegate,
                        public intents::EditVoiceShortcutViewControllerDelegate {
public:
    // One row: its title (also the activity's title and suggested phrase), its activity type, the
    // voice shortcut found for it, its icon and whether a voice shortcut exists.
    struct ShortcutArrayStruct {
        std::optional<std::string> title;
        std::optional<std::string> identifier;
        std::optional<foundation::UUID> uuid;
        std::optional<int> iconKey;
        bool isAdded = false;
    };

    SiriShortcutsVC();
    // The page reads the voice shortcuts' cameras and keys from this store (the standard one
    // otherwise).
    explicit SiriShortcutsVC(std::shared_ptr<defaults::UserDefaults> settings);

    // The rows of each section.
    const std::vector<std::vector<ShortcutArrayStruct>>& shortcutArray() const { return shortcutArray_; }
    // The add or edit sheet while one is open.
    const std::shared_ptr<intents::AddVoiceShortcutViewController>& siriNewVC() const { return siriNewVC_; }
    const std::shared_ptr<intents::EditVoiceShortcutViewController>& siriEditVC() const { return siriEditVC_; }
    // The row whose sheet is open.
    std::optional<ui::IndexPath> selectedIndex() const { return selectedIndex_; }

    void awakeFromNib();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    void viewSafeAreaInsetsDidChange() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    int numberOfSections(ui::TableView&) override { return static_cast<int>(shortcutArray_.size()); }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override;
    // Under the last section: the button that suggests a new voice shortcut by mail.
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, int section) override;
    double heightForFooter(ui::TableView& tableView, int section) override;
    void didHighlightRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didUnhighlightRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void privacyButtonPressed();
    void suggestButtonPressed();

    // The three ways a fetched list updates the rows.
    void markAddedShortcuts(const std::vector<intents::VoiceShortcut>& shortcuts);
    void reloadShortcutStates(const std::vector<intents::VoiceShortcut>& shortcuts);
    void updateShortcutUUIDs(const std::vector<intents::VoiceShortcut>& shortcuts);

    void showEditVoiceShortcut(const intents::VoiceShortcut& voiceShortcut, ui::IndexPath indexPath);
    // Dismisses an open add or edit sheet and lets it go when the dismissal ends.
    void dismissSiriControllers();

    void addVoiceShortcutViewControllerDidFinish(intents::AddVoiceShortcutViewController& controller,
                                                 const std::optional<intents::VoiceShortcut>& voiceShortcut,
                                                 const std::string& error) override;
    void addVoiceShortcutViewControllerDidCancel(intents::AddVoiceShortcutViewController& controller) override;
    void editVoiceShortcutViewControllerDidUpdate(intents::EditVoiceShortcutViewController& controller,
                                                  const std::optional<intents::VoiceShortcut>& voiceShortcut,
                                                  const std::string& error) override;
    void editVoiceShortcutViewControllerDidDelete(intents::EditVoiceShortcutViewController& controller,
                                                  const foundation::UUID& deletedIdentifier) override;
    void editVoiceShortcutViewControllerDidCancel(intents::EditVoiceShortcutViewController& controller) override;

    // The rows of the page for the settings store and the device's cameras.
    static std::vector<std::vector<ShortcutArrayStruct>> makeShortcutArray(const defaults::UserDefaults& settings);

private:
    void applyAppearance(bool dark);
    // Dismisses the sheet and, when that ends, lets go of it; also ends the selection.
    void closeSiriController(ui::ViewController& controller);
    void styleSheet(ui::ViewController& sheet);
    ShortcutArrayStruct* row(ui::IndexPath indexPath);
    // Fetches every voice shortcut and hands a list (never an error) to `use` on the main queue.
    void fetchAll(void (SiriShortcutsVC::*use)(const std::vector<intents::VoiceShortcut>&));
    std::weak_ptr<SiriShortcutsVC> weakSelf();

    std::shared_ptr<defaults::UserDefaults> settings_;
    std::shared_ptr<ui::VisualEffectView> blurEffectView_;
    std::vector<std::vector<ShortcutArrayStruct>> shortcutArray_;
    std::shared_ptr<intents::AddVoiceShortcutViewController> siriNewVC_;
    std::shared_ptr<intents::EditVoiceShortcutViewController> siriEditVC_;
    std::optional<ui::IndexPath> selectedIndex_;
    std::vector<foundation::ObserverToken> observers_;
    std::shared_ptr<ui::View> suggestFooter_;
};
