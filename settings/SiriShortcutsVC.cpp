/*
 * Lists the actions that can get a voice shortcut and keeps each row's added mark and UUID in step
 * with the system's voice shortcuts. loadView() builds shortcutArray_, the model behind the table
 * methods, and fetches fill in its state on the main queue. A tap opens an add or edit sheet and
 * remembers the row in selectedIndex_, which the sheet's delegate callbacks use and then clear.
 * While the page is on show, observers refresh the state when the app becomes active and close the
 * sheets when it resigns.
 */
#include "settings/SiriShortcutsVC.h"

#include "common/CurrentDevice.h"
#include "settings/SettingsPageInsets.h"

#include "common/ExternalRequestTable.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/SharedBlurEffects.h"
#include "artwork/SiriShortcutModeIcons.h"
#include "common/DiscoverySession+ContainsDevice.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/ImageContext.h"
#include "platform/intents/Shortcut.h"
#include "platform/intents/VoiceShortcutCenter.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "common/SettingsKey.h"
#include "settings/SettingsNC.h"
#include "settings/SiriShortcutCell.h"

#include <utility>

namespace siri_shortcuts_vc {

using Icon = SettingsIconViewIconType;

// The application's shared blur of the style, as every settings page takes it.
std::shared_ptr<ui::BlurEffect> blurEffect(bool dark) { return dark ? app::darkBlurEffect() : app::lightBlurEffect(); }

// Whether a voice shortcut runs the row's activity.
bool matches(const intents::VoiceShortcut& shortcut, const SiriShortcutsVC::ShortcutArrayStruct& row) {
    // The activity type is compared with the row's identifier, the same string didSelectRow() puts
    // into the activity it offers. A voice shortcut without a user activity matches no row.
    const auto& activity = shortcut.shortcut.userActivity;
    return activity && row.identifier && activity->activityType == *row.identifier;
}

}  // namespace siri_shortcuts_vc

SiriShortcutsVC::SiriShortcutsVC() : SiriShortcutsVC(defaults::UserDefaults::standard()) {}

SiriShortcutsVC::SiriShortcutsVC(std::shared_ptr<defaults::UserDefaults> store)
    : ui::TableViewController(ui::TableView::Style::grouped),
      settings_(std::move(store)),
      blurEffectView_(std::make_shared<ui::VisualEffectView>()) {}

// Callbacks capture this pointer: a fetch, an observer or a sheet's completion that outlives the
// page neither keeps it alive nor does anything once it is gone.
std::weak_ptr<SiriShortcutsVC> SiriShortcutsVC::weakSelf() {
    return std::static_pointer_cast<SiriShortcutsVC>(sharedThis());
}

void SiriShortcutsVC::awakeFromNib() { setTitle(resources::localizedString("Siri Shortcuts", "Settings row title label.")); }

// Builds the rows from the store and the cameras found, without touching the page. Every row
// starts unmarked and without a UUID; a later fetch supplies both. The sections and their order
// are fixed, and the device only changes how many rows sections 1 and 5 hold.
std::vector<std::vector<SiriShortcutsVC::ShortcutArrayStruct>> SiriShortcutsVC::makeShortcutArray(
    const defaults::UserDefaults& store) {
    // An identifier is this prefix followed by the action name, so "capturePhoto" becomes the
    // prefix with "capturePhoto" at its end. Changing either part would cut a row off from voice
    // shortcuts already stored under the old activity type.
    const auto prefix = std::string(app::ExternalRequestTable::activityTypePrefix);
    const auto entry = [&](const char* title, std::string_view action, siri_shortcuts_vc::Icon icon) {
        return ShortcutArrayStruct{resources::localizedString(title, "Siri Shortcut title."), prefix + std::string(action), std::nullopt,
                                   static_cast<int>(icon), false};
    };
    // The presence of the key decides here, whatever value is stored under it.
    const bool dual = settings_key::isDualCameraDevice.stored(store).has_value();
    // The search covers just the two extra lenses, in any position; their rows are added below
    // only when the matching lens is found.
    const capture::DiscoverySession lenses({capture::DeviceType::builtInUltraWideCamera(), capture::DeviceType::builtInTelephotoCamera()},
                                           capture::MediaType::video, capture::DevicePosition::unspecified);
    // The indexes 0 to 6 below rely on this size, so a new section needs a larger count as well as
    // its own rows.
    std::vector<std::vector<ShortcutArrayStruct>> sections(7);
    sections[0].push_back(entry("Capture Photo", "capturePhoto",
                                siri_shortcuts_vc::Icon::siriCapturePhoto));
    // The shooting modes take their action names from the mode facts instead of literals, so the
    // names have a single source.
    sections[1].push_back(entry("Single Shot Mode", shooting_mode::facts(ShootingMode::singleShot).activityName,
                                siri_shortcuts_vc::Icon::siriSingleShot));
    if (dual) {
        sections[1].push_back(entry("Depth Mode", shooting_mode::facts(ShootingMode::depth).activityName,
                                    siri_shortcuts_vc::Icon::siriDepthMode));
        sections[1].push_back(entry("Dual Photo Mode", shooting_mode::facts(ShootingMode::dualPhoto).activityName,
                                    siri_shortcuts_vc::Icon::siriDualPhotoMode));
    }
    sections[2].push_back(entry("Show Last Photo", "showLastPhoto",
                                siri_shortcuts_vc::Icon::siriShowLastPhoto));
    sections[3].push_back(entry("Focus Screen", "focusScreen",
                                siri_shortcuts_vc::Icon::sirifocusScreen));
    sections[3].push_back(entry("Exposure Screen", "exposureScreen",
                                siri_shortcuts_vc::Icon::siriExposureScreen));
    sections[3].push_back(entry("White Balance Screen", "whiteBalanceScreen",
                                siri_shortcuts_vc::Icon::siriWhiteBalanceScreen));
    sections[4].push_back(entry("Reset Focus", "resetFocus",
                                siri_shortcuts_vc::Icon::siriResetFocus));
    sections[4].push_back(entry("Reset Exposure", "resetExposure",
                                siri_shortcuts_vc::Icon::siriResetExposure));
    sections[4].push_back(entry("Reset White Balance", "resetWhiteBalance",
                                siri_shortcuts_vc::Icon::siriResetWhiteBalance));
    sections[4].push_back(entry("Reset Current Camera", "resetCurrentCamera",
                                siri_shortcuts_vc::Icon::siriResetCurrentCamera));
    sections[5].push_back(entry("Switch to Selfie Camera", "switchToSelfieCamera",
                                siri_shortcuts_vc::Icon::siriSelfieCamera));
    sections[5].push_back(entry("Switch to Back Camera", "switchToBackCamera",
                                siri_shortcuts_vc::Icon::siriBackCamera));
    if (containsDevice(lenses, capture::DeviceType::builtInTelephotoCamera()))
        sections[5].push_back(entry("Switch to Telephoto Camera", "switchToTelephotoCamera",
                                    siri_shortcuts_vc::Icon::siriBackCamera));
    if (containsDevice(lenses, capture::DeviceType::builtInUltraWideCamera()))
        sections[5].push_back(entry("Switch to Ultra Wide Camera", "switchToUltraWideCamera",
                                    siri_shortcuts_vc::Icon::siriBackCamera));
    sections[6].push_back(entry("Show Camera Profiles", "showCameraProfiles",
                                siri_shortcuts_vc::Icon::siriBackCamera));
    return sections;
}

// The separators' vibrancy is made from the same blur as the background, so both are replaced
// together. Light mode lays white at 70 % over the blur, while dark mode leaves the blur bare.
void SiriShortcutsVC::applyAppearance(bool dark) {
    const auto blur = siri_shortcuts_vc::blurEffect(dark);
    blurEffectView_->setEffect(blur);
    const auto table = tableView();
    table->setBackgroundColor(dark ? gfx::Color::fromWhite(0, 0) : gfx::Color::fromWhite(1, 0.7));
    table->setSeparatorEffect(ui::VibrancyEffect::effectForBlurEffect(blur));
}

void SiriShortcutsVC::loadView() {
    ui::TableViewController::loadView();
    navigationItem()->largeTitleDisplayMode = ui::NavigationItem::LargeTitleDisplayMode::never;
    const auto table = tableView();
    applyAppearance(traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark);
    table->setBackgroundView(blurEffectView_);
    table->setContentInset({0, 0, 48, 0});
    // cellForRow() dequeues under this identifier, so the registration has to stand before the
    // table asks for its first row.
    table->registerCell(SiriShortcutCell::kReuseIdentifier, [] { return SiriShortcutCell::make(); });

    const double scale = ui::Screen::main()->scale();
    const auto grey = gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56));
    auto picture = ui::Image::withBitmap(
        gfx::renderImage({32, 32}, scale, false, [] { drawSettingsSiriPrivacySettingsIcon({0, 0, 32, 32}); }));
    // A bar button's picture is a template in the button's tint; the bar draws its items as they
    // are, so the shape is filled with the tint here.
    auto tinted = picture ? ui::Image::withBitmap(picture->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate)->rendered(grey, scale))
                          : picture;
    const auto weak = weakSelf();
    navigationItem()->rightBarButtonItem = ui::BarButtonItem::withImage(tinted, [weak](ui::BarButtonItem&) {
        if (const auto self = weak.lock()) self->privacyButtonPressed();
    });
    table->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    // The rows have to exist before viewDidLoad() starts the first fetch, because its result is
    // matched against them.
    shortcutArray_ = makeShortcutArray(*settings_);
}

void SiriShortcutsVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    // Marking alone is enough for the first fetch: the rows were just built unmarked, so there is
    // nothing to clear.
    fetchAll(&SiriShortcutsVC::markAddedShortcuts);
}

// Fetches all voice shortcuts and passes them to the given member function. The first load, the
// return to the app and a finished add share the fetch this way and differ only in what they do
// with the list.
void SiriShortcutsVC::fetchAll(void (SiriShortcutsVC::*use)(const std::vector<intents::VoiceShortcut>&)) {
    const auto weak = weakSelf();
    intents::VoiceShortcutCenter::shared().getAllVoiceShortcuts(
        [weak, use](std::optional<std::vector<intents::VoiceShortcut>> shortcuts, const std::string&) {
            // A failed fetch leaves the rows as they are.
            if (!shortcuts) return;
            // Rows and table are touched on the main queue only. The list is moved into the block
            // because the completion's argument does not outlive the call.
            dispatch::Queue::main()->async([weak, use, list = std::move(*shortcuts)] {
                if (const auto self = weak.lock()) ((*self).*use)(list);
            });
        });
}

void SiriShortcutsVC::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    const auto center = foundation::NotificationCenter::defaultCenter();
    const auto weak = weakSelf();
    // Registered on each appearance and removed in viewWillDisappear(), so a page that is covered
    // or closed does not react to the app's state.
    observers_.push_back(center->addObserver(ui::Application::didBecomeActiveNotification, [weak](const foundation::Notification&) {
        if (const auto self = weak.lock()) self->applicationDidBecomeActive();
    }));
    observers_.push_back(center->addObserver(ui::Application::willResignActiveNotification, [weak](const foundation::Notification&) {
        if (const auto self = weak.lock()) self->applicationWillResignActive();
    }));
}

void SiriShortcutsVC::viewWillDisappear(bool animated) {
    ui::TableViewController::viewWillDisappear(animated);
    const auto center = foundation::NotificationCenter::defaultCenter();
    for (const auto token : observers_) center->removeObserver(token);
    // Without emptying the list, spent tokens would pile up and be removed again at the next
    // disappearance.
    observers_.clear();
}

// Voice shortcuts can be added or deleted outside the app while it is inactive, so the return
// rebuilds the whole state instead of only adding marks.
void SiriShortcutsVC::applicationDidBecomeActive() { fetchAll(&SiriShortcutsVC::reloadShortcutStates); }

void SiriShortcutsVC::applicationWillResignActive() { dismissSiriControllers(); }

void SiriShortcutsVC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::TableViewController::viewWillTransition(size, coordinator);
    dismissSiriControllers();
}

void SiriShortcutsVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::TableViewController::traitCollectionDidChange(previous);
    const auto style = traitCollection().userInterfaceStyle;
    // Other trait changes, such as the text size, leave the blur alone. Without previous traits
    // there is nothing to compare, and the appearance is applied.
    if (previous && previous->userInterfaceStyle == style) return;
    applyAppearance(style == ui::UserInterfaceStyle::dark);
}

void SiriShortcutsVC::viewSafeAreaInsetsDidChange() {
    ui::TableViewController::viewSafeAreaInsetsDidChange();
    SettingsPageInsets::apply(*this);
}

// Checked access to the model: an index outside the sections or rows gives null, which callers
// have to test. The pointer leads into shortcutArray_ and holds only until that array is rebuilt.
SiriShortcutsVC::ShortcutArrayStruct* SiriShortcutsVC::row(ui::IndexPath indexPath) {
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(shortcutArray_.size())) return nullptr;
    auto& section = shortcutArray_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(section.size())) return nullptr;
    return &section[static_cast<std::size_t>(indexPath.row())];
}

int SiriShortcutsVC::numberOfRows(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(shortcutArray_.size())) return 0;
    return static_cast<int>(shortcutArray_[static_cast<std::size_t>(section)].size());
}

double SiriShortcutsVC::heightForRow(ui::TableView&, ui::IndexPath) { return SiriShortcutCell::kRowHeight; }

double SiriShortcutsVC::heightForFooter(ui::TableView&, int section) {
    // Has to pick the same section as viewForFooter(). With seven sections, section 6 gets 72 for
    // the button and sections 0 to 5 get a gap of 16.
    return section == static_cast<int>(shortcutArray_.size()) - 1 ? 72 : 16;
}

std::shared_ptr<ui::View> SiriShortcutsVC::viewForFooter(ui::TableView&, int section) {
    if (section != static_cast<int>(shortcutArray_.size()) - 1) return nullptr;
    // The button is made once and kept, so a reload of the table gets the same view back.
    if (!suggestFooter_) {
        // The footer is the button: the table sizes it to the section's width.
        auto button = ui::Button::make(ui::ButtonType::system);
        button->setTitle(resources::localizedString("Suggest a Siri Shortcut", "Siri Shortcut suggest button title."));
        button->setTitleColor(gfx::Color::named("Tint").value_or(gfx::Color(0.9, 0.53, 0)));
        button->titleLabel()->setFont(gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 17).value_or(gfx::Font::systemFont(17)));
        // The page owns the button and the button owns this action, so a strong capture would keep
        // both alive for good.
        const auto weak = weakSelf();
        button->addTarget([weak](ui::Control&) {
            if (const auto self = weak.lock()) self->suggestButtonPressed();
        }, ui::ControlEvent::touchUpInside);
        suggestFooter_ = button;
    }
    return suggestFooter_;
}

std::shared_ptr<ui::TableViewCell> SiriShortcutsVC::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    const auto cell = std::dynamic_pointer_cast<SiriShortcutCell>(tableView.dequeueReusableCell(SiriShortcutCell::kReuseIdentifier));
    const auto* entry = row(indexPath);
    // Without a model row the cell goes back unfilled; without a usable cell the result is null.
    if (!cell || !entry) return cell;
    // A missing or unknown icon key falls back to the empty icon.
    cell->showShortcut(settings_icon_view_icon_type::fromRaw(entry->iconKey.value_or(0)).value_or(siri_shortcuts_vc::Icon::none),
                       entry->title.value_or(""));
    cell->showAdded(entry->isAdded);
    return cell;
}

void SiriShortcutsVC::didHighlightRow(ui::TableView&, ui::IndexPath indexPath) {
    // The cell is looked up when the animation runs: a row scrolled away is left alone.
    ui::View::animate(0.1, [weakTable = std::weak_ptr<ui::TableView>(tableView()), indexPath] {
        const auto shown = weakTable.lock();
        if (const auto cell = shown ? shown->cellForRow(indexPath) : nullptr)
            cell->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.05));
    });
}

void SiriShortcutsVC::didUnhighlightRow(ui::TableView&, ui::IndexPath indexPath) {
    ui::View::animate(0.3, [weakTable = std::weak_ptr<ui::TableView>(tableView()), indexPath] {
        const auto shown = weakTable.lock();
        if (const auto cell = shown ? shown->cellForRow(indexPath) : nullptr)
            cell->setBackgroundColor(SiriShortcutCell::restingBackground());
    });
}

// Both sheets pass through here before they are presented, so they share tint and presentation.
// The tint is read from the appearance at that moment and is not updated while the sheet is open.
void SiriShortcutsVC::styleSheet(ui::ViewController& sheet) {
    const bool dark = traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    // Gray (half white) in dark, dark gray (a third) in light.
    sheet.view()->setTintColor(dark ? gfx::Color::fromWhite(0.5) : gfx::Color::fromWhite(1.0 / 3.0));
    const bool phone = app::isPhone();
    sheet.setModalPresentationStyle(phone ? ui::ModalPresentationStyle::formSheet : ui::ModalPresentationStyle::currentContext);
    sheet.setModalTransitionStyle(ui::ModalTransitionStyle::coverVertical);
}

void SiriShortcutsVC::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    const auto* entry = row(indexPath);
    // The title becomes the suggested phrase and the identifier the activity type, so a row
    // lacking either cannot open a sheet.
    if (!entry || !entry->title || !entry->identifier) return;
    // At most one sheet at a time.
    if (siriNewVC_) {
        // Dismissed without animation and released at once, so the member is free for the sheet
        // opened below. dismissSiriControllers() differs: it animates and releases only at the
        // end.
        siriNewVC_->dismiss(false);
        siriNewVC_.reset();
    }
    if (siriEditVC_) {
        siriEditVC_->dismiss(false);
        siriEditVC_.reset();
    }
    ui::UserActivity activity(*entry->identifier, *entry->title);
    // The identifier serves as activity type and as persistent identifier; the type is what
    // matches() finds again when the stored voice shortcut comes back from a fetch.
    activity.persistentIdentifier = *entry->identifier;
    activity.suggestedInvocationPhrase = *entry->title;
    activity.isEligibleForSearch = true;
    activity.isEligibleForPrediction = true;
    const intents::Shortcut shortcut(std::move(activity));

    const auto weak = weakSelf();
    if (entry->isAdded) {
        // A row just marked as added has no UUID until updateShortcutUUIDs() has run; a tap before
        // that opens nothing.
        if (!entry->uuid) return;
        // The edit sheet needs the voice shortcut itself, while the row keeps only its UUID, so it
        // is fetched first. If none is found, no sheet opens.
        intents::VoiceShortcutCenter::shared().getVoiceShortcut(
            *entry->uuid, [weak, indexPath](std::optional<intents::VoiceShortcut> found, const std::string&) {
                if (!found) return;
                dispatch::Queue::main()->async([weak, indexPath, voiceShortcut = std::move(*found)] {
                    if (const auto self = weak.lock()) self->showEditVoiceShortcut(voiceShortcut, indexPath);
                });
            });
        return;
    }
    siriNewVC_ = std::make_shared<intents::AddVoiceShortcutViewController>(shortcut);
    styleSheet(*siriNewVC_);
    siriNewVC_->setDelegate(std::static_pointer_cast<intents::AddVoiceShortcutViewControllerDelegate>(weak.lock()));
    // The finish callback receives the voice shortcut but not its row, so the row is remembered
    // here.
    selectedIndex_ = indexPath;
    present(siriNewVC_, true, [] {
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
    });
}

// Reached from the main queue after the fetch in didSelectRow(), so the row is passed along and
// selectedIndex_ is set only when the sheet really opens.
void SiriShortcutsVC::showEditVoiceShortcut(const intents::VoiceShortcut& voiceShortcut, ui::IndexPath indexPath) {
    siriEditVC_ = std::make_shared<intents::EditVoiceShortcutViewController>(voiceShortcut);
    styleSheet(*siriEditVC_);
    siriEditVC_->setDelegate(std::static_pointer_cast<intents::EditVoiceShortcutViewControllerDelegate>(weakSelf().lock()));
    selectedIndex_ = indexPath;
    present(siriEditVC_, true, [] {
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
    });
}

// Closes whichever sheet is open and releases it once its dismissal ends. selectedIndex_ keeps its
// value here and is overwritten when the next sheet opens.
void SiriShortcutsVC::dismissSiriControllers() {
    const auto weak = weakSelf();
    if (siriNewVC_) {
        siriNewVC_->dismiss(true, [weak] {
            if (const auto self = weak.lock()) self->siriNewVC_.reset();
        });
    }
    if (siriEditVC_) {
        siriEditVC_->dismiss(true, [weak] {
            if (const auto self = weak.lock()) self->siriEditVC_.reset();
        });
    }
}

void SiriShortcutsVC::closeSiriController(ui::ViewController& controller) {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    // The address tells the two sheets apart, and a controller that is not the add sheet counts as
    // the edit sheet. This is settled before the dismissal because the completion holds no
    // reference to the controller.
    const bool adding = &controller == siriNewVC_.get();
    const auto weak = weakSelf();
    controller.dismiss(true, [weak, adding] {
        if (const auto self = weak.lock()) (adding ? self->siriNewVC_.reset() : self->siriEditVC_.reset());
    });
    selectedIndex_.reset();
}

void SiriShortcutsVC::addVoiceShortcutViewControllerDidFinish(intents::AddVoiceShortcutViewController& controller,
                                                               const std::optional<intents::VoiceShortcut>& voiceShortcut,
                                                               const std::string& error) {
    const auto weak = weakSelf();
    controller.dismiss(true, [weak] {
        if (const auto self = weak.lock()) self->siriNewVC_.reset();
    });
    // Marked added only when the sheet stored a voice shortcut: a failed add leaves the row open
    // to another try.
    if (!voiceShortcut) {
        app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
        selectedIndex_.reset();
        return;
    }
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    if (selectedIndex_) {
        if (auto* entry = row(*selectedIndex_)) {
            // The mark is set at once, without waiting for the fetch below, and the reload draws
            // it through cellForRow().
            entry->isAdded = true;
            tableView()->reloadRows({*selectedIndex_});
        }
    }
    selectedIndex_.reset();
    // The row now has its mark; this fetch brings the UUID that the next tap needs to open the
    // edit sheet.
    fetchAll(&SiriShortcutsVC::updateShortcutUUIDs);
}

void SiriShortcutsVC::addVoiceShortcutViewControllerDidCancel(intents::AddVoiceShortcutViewController& controller) {
    closeSiriController(controller);
}

void SiriShortcutsVC::editVoiceShortcutViewControllerDidUpdate(intents::EditVoiceShortcutViewController& controller,
                                                                const std::optional<intents::VoiceShortcut>&, const std::string&) {
    // The row shows only the action's own title and the mark, and an edit changes neither, so
    // closing the sheet is enough.
    closeSiriController(controller);
}

void SiriShortcutsVC::editVoiceShortcutViewControllerDidCancel(intents::EditVoiceShortcutViewController& controller) {
    closeSiriController(controller);
}

void SiriShortcutsVC::editVoiceShortcutViewControllerDidDelete(intents::EditVoiceShortcutViewController& controller,
                                                                const foundation::UUID&) {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    const auto weak = weakSelf();
    controller.dismiss(true, [weak] {
        if (const auto self = weak.lock()) self->siriEditVC_.reset();
    });
    if (selectedIndex_) {
        if (auto* entry = row(*selectedIndex_)) {
            // With the mark gone, the next tap takes the add path and does not look at the UUID.
            entry->isAdded = false;
            tableView()->reloadRows({*selectedIndex_});
        }
    }
    // Cleared whether or not a row was found, so a later callback cannot change a row from an
    // earlier sheet.
    selectedIndex_.reset();
}

// Sets marks and UUIDs but clears none, so it suits rows that start unmarked;
// reloadShortcutStates() handles removals.
void SiriShortcutsVC::markAddedShortcuts(const std::vector<intents::VoiceShortcut>& shortcuts) {
    const auto table = tableView();
    for (const auto& shortcut : shortcuts) {
        for (std::size_t s = 0; s < shortcutArray_.size(); ++s) {
            for (std::size_t r = 0; r < shortcutArray_[s].size(); ++r) {
                auto& entry = shortcutArray_[s][r];
                if (!siri_shortcuts_vc::matches(shortcut, entry)) continue;
                entry.isAdded = true;
                // Visible cells are updated in place, without a reload. A row that is off screen
                // has no cell here and picks up its mark in cellForRow() when it scrolls in.
                const auto cell = std::dynamic_pointer_cast<SiriShortcutCell>(table->cellForRow({static_cast<int>(s), static_cast<int>(r)}));
                if (cell) cell->showAdded(true);
                entry.uuid = shortcut.identifier;
            }
        }
    }
}

void SiriShortcutsVC::reloadShortcutStates(const std::vector<intents::VoiceShortcut>& shortcuts) {
    // Everything is cleared before matching, so deletions show too: if two rows were marked and
    // the list holds only the first one's shortcut, the second ends unmarked and without a UUID.
    for (auto& section : shortcutArray_) {
        for (auto& entry : section) {
            entry.isAdded = false;
            entry.uuid.reset();
        }
    }
    for (const auto& shortcut : shortcuts) {
        for (auto& section : shortcutArray_) {
            for (auto& entry : section) {
                if (!siri_shortcuts_vc::matches(shortcut, entry)) continue;
                entry.isAdded = true;
                entry.uuid = shortcut.identifier;
            }
        }
    }
    tableView()->reloadData();
}

// Leaves the marks alone and needs no reload, because no cell shows the UUID.
void SiriShortcutsVC::updateShortcutUUIDs(const std::vector<intents::VoiceShortcut>& shortcuts) {
    for (const auto& shortcut : shortcuts)
        for (auto& section : shortcutArray_)
            for (auto& entry : section)
                if (siri_shortcuts_vc::matches(shortcut, entry)) entry.uuid = shortcut.identifier;
}

void SiriShortcutsVC::privacyButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    // Opens the app's own page in the system settings; if the address does not parse, the tap ends
    // with the haptic.
    if (const auto url = foundation::URL::parse(ui::Application::openSettingsURLString)) ui::Application::shared()->open(*url);
}

void SiriShortcutsVC::suggestButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    // The mail composer belongs to the settings navigation controller. Inside any other controller
    // the cast gives null and no composer opens.
    if (const auto sheet = std::dynamic_pointer_cast<SettingsNC>(navigationController()))
        sheet->showMailComposerWith(resources::localizedString("Suggest a Siri Shortcut", "Email subject title label."));
}
