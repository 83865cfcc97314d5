/*
 * Builds the settings table as data and drives it: buildCellDescriptors turns device abilities and
 * stored keys into sections of rows, cellForRow renders a row by its cell type, and didSelectRow
 * either runs a row's action or opens its description. Which rows are open is kept in openRows_ by
 * index path, apart from the cells, because cells are reused. The ability flags must be read
 * before the rows are built, and the cells registered before the table asks for one. Closing
 * reports to the sheet's delegate before, alongside and after the dismissal.
 */
#include "settings/SettingsTC.h"

#include "common/CurrentDevice.h"
#include "common/OrientationMapping.h"
#include "settings/SettingsPageInsets.h"

#include "common/AlertVC.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "artwork/ButtonGlyphs.h"
#include "artwork/SettingsPreferenceIcons.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "common/SharedBlurEffects.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/Window.h"
#include "common/SettingsKey.h"
#include "settings/SettingsNC.h"
#include "settings/SettingsNormalCell.h"
#include "settings/SettingsStoryboard.h"
#include "settings/SettingsSwitchCell.h"
#include "settings/SettingsTextFieldCell.h"
#include "settings/SocialFooter.h"

namespace settings_tc {

using Row = SettingsTC::SettingsStruct;
using Icon = SettingsIconViewIconType;

constexpr const char* kRowTitleComment = "Settings row title label.";
constexpr const char* kRowFooterComment = "Settings row footer text.";
constexpr const char* kWebsite = "https://orvela.app";
constexpr const char* kStorePage = "https://orvela.app/store/orvela?action=write-review";
constexpr const char* kOpenSettingsAddress = "app-settings:";

std::string rowTitle(const char* text) { return resources::localizedString(text, kRowTitleComment); }
std::string footer(const char* text) { return resources::localizedString(text, kRowFooterComment); }

// Row is filled by position. A switch row carries a Boolean key and no action, and its cell
// identifier must be one that registerSettingsCells registers, since cellForRow dequeues by it.
Row switchRow(const char* text, Icon icon, const SettingsKey<bool>& key, std::optional<std::string> description) {
    return Row{rowTitle(text), static_cast<int>(icon), key, std::nullopt, std::move(description),
               std::nullopt, true, true, std::string("SwitchCell")};
}

// A normal row has no key and no description; its action string is what performRowAction compares.
// A new string needs a branch there too, or a tap gives the haptic and nothing else.
Row normalRow(const char* text, Icon icon, const char* action, bool infoButton = true) {
    return Row{rowTitle(text), static_cast<int>(icon), std::nullopt, std::nullopt, std::nullopt, std::string(action),
               false, infoButton, std::string("NormalCell")};
}

}  // namespace settings_tc

SettingsTC::SettingsTC()
    : ui::TableViewController(ui::TableView::Style::grouped),
      settings_(defaults::UserDefaults::standard()),
      blurEffectView_(std::make_shared<ui::VisualEffectView>()) {
    setTitle(resources::localizedString("Settings", "Settings screen title label."));
}

void SettingsTC::loadView() {
    ui::TableViewController::loadView();
    const auto table = tableView();
    navigationItem()->largeTitleDisplayMode = ui::NavigationItem::LargeTitleDisplayMode::always;
    table->setOpaque(false);
    table->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    table->setRowHeight(ui::TableView::automaticDimension);
    table->setEstimatedRowHeight(SettingsCell::kFirstRowHeight);
    // The effect is set on the blur view before that view becomes the table's background.
    applyBlur(traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark, 0.5);
    table->setBackgroundView(blurEffectView_);

    std::weak_ptr<SettingsTC> weak = std::static_pointer_cast<SettingsTC>(sharedThis());
    // The button starts without an image, and drawCloseButton fills it in just below. That method
    // returns early when there is no item, so the order matters. The action holds the controller
    // weakly, as the controller reaches the button through its own navigation item.
    navigationItem()->rightBarButtonItem = ui::BarButtonItem::withImage(nullptr, [weak](ui::BarButtonItem&) {
        if (const auto self = weak.lock()) self->closeSettings();
    });
    drawCloseButton();

    auto flag = [this](const SettingsKey<bool>& key) { return key.read(*settings_); };
    // These three flags decide which rows exist, so they are read before buildCellDescriptors runs
    // at the end. A later change to the stored values does not alter a table already built.
    isHEIFSupported_ = flag(settings_key::isHEIFAvailable);
    isRawSupported_ = flag(settings_key::isRAWAvailable);
    isMaxResolutionSupported_ = flag(settings_key::ultraResolutionCapable);
    table->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    buildCellDescriptors();
}

void SettingsTC::viewDidLoad() {
    const auto table = tableView();
    table->registerHeaderFooter(SocialFooter::kReuseIdentifier, [] { return SocialFooter::make(); });
    settings_storyboard::registerSettingsCells(*table);
    table->setContentInset({0, 0, 24, 0});
}

// Sets the blur, the view's background and the separators together, so that they match one
// appearance. The separator's vibrancy is made from the same blur object and has to be renewed
// with it. lightWash is the opacity of the white laid over a light sheet; the dark branch ignores
// it and uses a clear background.
void SettingsTC::applyBlur(bool dark, double lightWash) {
    std::shared_ptr<ui::BlurEffect> blur;
    if (dark) {
        blur = app::darkBlurEffect();
        view()->setBackgroundColor(gfx::Color::clear());
    } else {
        blur = app::lightBlurEffect();
        view()->setBackgroundColor(gfx::Color::fromWhite(1, lightWash));
    }
    blurEffectView_->setEffect(blur);
    tableView()->setSeparatorEffect(ui::VibrancyEffect::effectForBlurEffect(blur));
}

void SettingsTC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    const auto style = traitCollection().userInterfaceStyle;
    // Only a change of light or dark goes further; other trait changes, such as size class, stop
    // here. With no previous traits the appearance is applied anyway.
    if (previous && previous->userInterfaceStyle == style) return;
    // Once the sheet is on screen, a light sheet lays a slightly stronger white over its blur than
    // the one it loads with.
    applyBlur(style == ui::UserInterfaceStyle::dark, 0.6);
    drawCloseButton();
}

void SettingsTC::drawCloseButton() {
    const auto item = navigationItem()->rightBarButtonItem;
    if (!item) return;
    // The glyph is drawn in the label colour of the sheet's own appearance, so that it stands out
    // on the dark sheet as on the light one.
    const auto drawnStyle = gfx::Color::currentStyle();
    // The current style is shared drawing state rather than a property of this picture. It is
    // switched just for the render and put back right after, or later drawing elsewhere would pick
    // up this sheet's colours.
    gfx::Color::setCurrentStyle(traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark ? gfx::InterfaceStyle::dark
                                                                                                    : gfx::InterfaceStyle::light);
    auto picture = gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false, [] { drawCloseButtonIcon({0, 0, 32, 32}); });
    gfx::Color::setCurrentStyle(drawnStyle);
    item->setImage(ui::Image::withBitmap(std::move(picture)));
}

// The order of the pushes is the order of the sections. Rows are appended and the list is never
// cleared here, so a second call would double the table. Without RAW support and without a dual
// camera there are 9 sections; RAW adds one, and a dual camera with matte support adds another,
// for 11 at most. Code that needs a certain section can't rely on a fixed number past the fifth.
void SettingsTC::buildCellDescriptors() {
    cellDescriptors_.push_back({
        settings_tc::normalRow("What's New", settings_tc::Icon::whatsNew, "Updates"),
        settings_tc::normalRow("User Manual", settings_tc::Icon::userManual, "Manual"),
        settings_tc::normalRow("Quick Guides", settings_tc::Icon::viewTutorialIcon, "QuickGuide"),
    });

    std::vector<settings_tc::Row> display;
    // The haptic row appears only at support level 2. The brightness row is added in either case,
    // so this section is never empty.
    if (device::DeviceProfile::current()->feedbackSupportLevel == 2) {
        display.push_back(settings_tc::switchRow("Haptic Feedback",
                                                 settings_tc::Icon::hapticFeedback,
                                                 settings_key::hapticFeedback,
                                    settings_tc::footer("Play haptic feedback for key controls and interactions.")));
    }
    display.push_back(settings_tc::switchRow("Max Display Brightness",
                                             settings_tc::Icon::maxScreenBrightness,
                                             settings_key::maxScreenBrightness, settings_tc::footer("Set the display to maximum brightness when Orvela is running in foreground.")));
    cellDescriptors_.push_back(std::move(display));

    cellDescriptors_.push_back({
        settings_tc::switchRow("Focus Signal", settings_tc::Icon::focusSignalIcon,
                               settings_key::tapToFocus,
                  settings_tc::footer("Play an audio signal when selecting a new tapped focus point.")),
        settings_tc::switchRow("Focus Tracking", settings_tc::Icon::focusTracking,
                               settings_key::focusTracking,
                  settings_tc::footer("Automatically track selected subject during its movement and scene changes.")),
    });
    cellDescriptors_.push_back({settings_tc::switchRow(
        "Standard Presets", settings_tc::Icon::adjustmentInertiaIcon, settings_key::standardPresets,
        settings_tc::footer("Adjust EV, ISO, exposure duration, and white balance temperature using standard preset values."))});

    std::vector<settings_tc::Row> processing;
    if (isMaxResolutionSupported_) {
        processing.push_back(settings_tc::switchRow(
            "48\u00a0MP Capture", settings_tc::Icon::maxResolution48, settings_key::maxResolutionEnabled,
            settings_tc::footer("Save photos with the 1x camera at 48\u00a0MP. This excludes standard RAW format, manual exposure mode, "
                   "flash-enabled capture, and Burst, Bracket, Depth, Live Photo, and Double/Triple Photo shooting modes.")));
    }
    std::optional<std::string> processingDescription;
    // The description depends on the stored device identifier. One containing "iPhone" gets the
    // text that names Deep Fusion and Smart HDR, another, such as "iPad13,4", gets the shorter
    // text, and with none stored the row has no description.
    if (const auto deviceID = settings_key::deviceID.stored(*settings_)) {
        processingDescription =
            deviceID->find("iPhone") != std::string::npos
                ? settings_tc::footer("Enable Deep Fusion and Smart HDR while ensuring maximum image quality. This setting has no effect "
                         "on RAW image format and may cause photo delivery to be slower.")
                : settings_tc::footer("Ensure maximum image quality. This setting has no effect on RAW image format and may cause photo "
                         "delivery to be slower.");
    }
    processing.push_back(settings_tc::switchRow("Max Image Processing",
                                                settings_tc::Icon::fileCompression,
                                                settings_key::maxImageProcessing,
                                   processingDescription));
    cellDescriptors_.push_back(std::move(processing));

    // Without RAW support the whole section is left out rather than shown empty, so the sections
    // after it move up by one. HEIF support changes only the title and the description; both
    // variants write the same key.
    if (isRawSupported_) {
        cellDescriptors_.push_back({isHEIFSupported_
                                       ? settings_tc::switchRow("RAW with HEIF Preview",
                                           settings_tc::Icon::rawJPEG, settings_key::rawJPEG,
                                                   settings_tc::footer("Save RAW photos with a full resolution HEIF preview attached."))
                                       : settings_tc::switchRow("RAW with JPEG Preview",
                                           settings_tc::Icon::rawJPEG, settings_key::rawJPEG,
                                                   settings_tc::footer("Save RAW photos with a full resolution JPEG preview attached."))});
    }

    const settings_tc::Row copyright{settings_tc::rowTitle("Copyright"),
                                     static_cast<int>(settings_tc::Icon::copyrightIcon),
                                     std::nullopt, settings_key::copyright, settings_tc::footer("Add a personalized copyright tag to Exif data when saving new photos."),
                        std::nullopt, false, true, std::string("TextFieldCell")};
    // Only the presence of a stored value counts for these two, whatever that value is.
    const bool dual = settings_key::settingIsDualCameraDevice.stored(*settings_).has_value();
    const bool matte = settings_key::isPEMDevice.stored(*settings_).has_value();
    const auto depth = settings_tc::switchRow("Depth Preview", settings_tc::Icon::keepDepthPhoto,
                                              settings_key::showDepthPreview,
                                 settings_tc::footer("Display depth blur on camera preview."));
    if (dual && matte) {
        cellDescriptors_.push_back({depth, settings_tc::switchRow("Portrait Effects Matte",
            settings_tc::Icon::portraitEffectsMap,
                                                    settings_key::portraitEffectsMatte,
                                                    settings_tc::footer("Turn off to use standard depth map for portrait depth photos."))});
        cellDescriptors_.push_back({copyright});
    } else if (dual) {
        cellDescriptors_.push_back({depth, copyright});
    } else {
        cellDescriptors_.push_back({copyright});
    }

    cellDescriptors_.push_back({settings_tc::normalRow("Siri Shortcuts", settings_tc::Icon::siri,
                                                       "SiriShortcuts")});
    cellDescriptors_.push_back({
        settings_tc::normalRow("Camera Specifications", settings_tc::Icon::deviceInfo,
                               "DeviceInfo"),
        settings_tc::normalRow("Privacy Settings", settings_tc::Icon::privacySettingsIcon,
                               "PrivacySettings"),
    });
    cellDescriptors_.push_back({
        settings_tc::normalRow("Rate Orvela", settings_tc::Icon::rateOrvelaIcon, "Rate", false),
        settings_tc::normalRow("Contact Us", settings_tc::Icon::contactUsIcon, "Contact", false),
        settings_tc::normalRow("Support", settings_tc::Icon::support, "Support", false),
        settings_tc::normalRow("Website", settings_tc::Icon::websiteIcon, "Website", false),
        settings_tc::normalRow("About Orvela", settings_tc::Icon::aboutOrvela, "AboutOrvela",
                               false),
    });
}

int SettingsTC::numberOfSections(ui::TableView&) { return static_cast<int>(cellDescriptors_.size()); }

int SettingsTC::numberOfRows(ui::TableView&, int section) {
    // A section outside the list is answered with no rows. cellForRow has no such fallback: its
    // at() calls throw for an index path that isn't in the list.
    if (section < 0 || section >= static_cast<int>(cellDescriptors_.size())) return 0;
    return static_cast<int>(cellDescriptors_[section].size());
}

std::shared_ptr<ui::TableViewCell> SettingsTC::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
    const auto& row = cellDescriptors_.at(indexPath.section).at(indexPath.row());
    const auto cell = table.dequeueReusableCell(row.cellID.value_or(""));
    const auto settingsCell = std::dynamic_pointer_cast<SettingsCell>(cell);
    if (!settingsCell) return cell;
    // A missing or unknown icon number ends up as the empty icon instead of failing the row.
    const auto icon = settings_icon_view_icon_type::fromRaw(row.iconKey.value_or(0)).value_or(settings_tc::Icon::none);
    const auto title = row.title.value_or("");
    const auto description = row.description.value_or("");
    const auto switchCell = std::dynamic_pointer_cast<SettingsSwitchCell>(cell);
    const auto textCell = std::dynamic_pointer_cast<SettingsTextFieldCell>(cell);
    // The cell's type picks the overload, because switch and text cells also take the key they
    // write to. The plain version would leave a reused cell without this row's key.
    if (switchCell) {
        switchCell->showRow(icon, title, description, row.switchKey);
    } else if (textCell) {
        textCell->showRow(icon, title, description, row.textKey);
    } else {
        settingsCell->showRow(icon, title, description);
    }
    // The open state comes from openRows_, not from the cell, which may last have shown another
    // row. It is applied after showRow has put in the row's texts.
    settingsCell->showOpenState(isRowOpen(indexPath));
    if (switchCell) {
        // A row without a key shows its switch as off, because the read happens only when a key is
        // there.
        switchCell->showSwitch(row.showSwitch.value_or(false), row.switchKey && row.switchKey->read(*settings_));
    } else if (textCell) {
        textCell->showStoredText(row.textKey ? row.textKey->read(*settings_) : std::nullopt);
    }
    settingsCell->setNeedsLayout();
    return cell;
}

double SettingsTC::heightForHeader(ui::TableView&, int section) {
    // Only the first section has a header gap: 20 points, dropped to 0 on a phone in landscape.
    // Other devices keep the 20 in both orientations.
    if (section != 0) return 0;
    if (!app::isPhone()) return 20;
    return ui::isLandscape(orientation_mapping::currentInterfaceOrientation()) ? 0 : 20;
}

double SettingsTC::heightForFooter(ui::TableView&, int section) { return section == 0 ? SocialFooter::kHeight : 0; }

std::shared_ptr<ui::View> SettingsTC::viewForFooter(ui::TableView& table, int section) {
    if (section != 0) return nullptr;
    // Relies on the registration in viewDidLoad under the same reuse identifier.
    return table.dequeueReusableHeaderFooterView(SocialFooter::kReuseIdentifier);
}

void SettingsTC::didHighlightRow(ui::TableView& table, ui::IndexPath indexPath) {
    const auto cell = std::dynamic_pointer_cast<SettingsCell>(table.cellForRow(indexPath));
    if (!cell) return;
    ui::View::animate(0.2, [cell] { cell->setCellHighlighted(true); });
    // Only rows that lead somewhere nudge their arrow; on switch and text rows the tap opens a
    // description instead.
    if (std::dynamic_pointer_cast<SettingsNormalCell>(cell)) cell->nudgeArrow();
}

void SettingsTC::didUnhighlightRow(ui::TableView& table, ui::IndexPath indexPath) {
    const auto cell = std::dynamic_pointer_cast<SettingsCell>(table.cellForRow(indexPath));
    if (!cell) return;
    ui::View::animate(0.2, [cell] { cell->setCellHighlighted(false); });
}

// Updates the record and the visible cell as a pair, so a cell dequeued later for this row agrees
// with what was animated. didSelectRow calls it between beginUpdates and endUpdates, which lets
// the table animate the new row height along with the cell.
void SettingsTC::setRowOpen(const std::shared_ptr<SettingsCell>& cell, ui::IndexPath indexPath, bool open) {
    if (open)
        openRows_.insert(indexPath);
    else
        openRows_.erase(indexPath);
    cell->animateOpen(open);
}

void SettingsTC::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    const auto cell = table.cellForRow(indexPath);
    if (!cell) return;
    // Normal rows are dealt with entirely in this branch and return before the table update below,
    // since they have nothing to open.
    if (const auto normal = std::dynamic_pointer_cast<SettingsNormalCell>(cell)) {
        ui::View::animate(0.2, [normal] { normal->setCellHighlighted(false); });
        ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
        app::hapticImpact(generator);
        const auto& row = cellDescriptors_.at(indexPath.section).at(indexPath.row());
        if (!row.action) return;
        if (const auto running = transitionCoordinator()) {
            // Allows one row action per running transition. The first tap records the coordinator
            // and goes on; a second tap during the same transition finds the same one and is
            // dropped. The record is weak, so once that coordinator is gone it locks to null and
            // cannot match a later one.
            if (rowActionDuring_.lock() == running) return;
            rowActionDuring_ = running;
        }
        // A second guard for a push still under way. After a quick double tap on Siri Shortcuts,
        // the first tap has put its page on top and recorded it in rowActionPage_, so the second
        // tap sees that page still moving in and stops. Without this the page could be pushed
        // twice.
        if (const auto navigation = navigationController(); navigation && navigation->isInNavigationTransition()) {
            const auto page = rowActionPage_.lock();
            if (page && navigation->topViewController() == page) return;
        }
        performRowAction(*row.action);
        return;
    }
    const auto settingsCell = std::dynamic_pointer_cast<SettingsCell>(cell);
    if (!settingsCell) return;
    table.beginUpdates();
    if (std::dynamic_pointer_cast<SettingsSwitchCell>(cell)) {
        // Opening a switch row leaves other open switch rows as they are. previousOpenRow_ holds
        // the one opened last, for the text row branch to close, and is emptied when a switch row
        // closes.
        const bool open = !isRowOpen(indexPath);
        setRowOpen(settingsCell, indexPath, open);
        previousOpenRow_ = open ? std::optional<ui::IndexPath>(indexPath) : std::nullopt;
    } else if (std::dynamic_pointer_cast<SettingsTextFieldCell>(cell)) {
        if (previousOpenRow_) {
            const auto previous = *previousOpenRow_;
            // A remembered row that is scrolled away may have no cell to animate. Then only its
            // entry in openRows_ is removed, and cellForRow shows it closed when it comes back.
            if (const auto previousCell = std::dynamic_pointer_cast<SettingsCell>(table.cellForRow(previous))) {
                setRowOpen(previousCell, previous, false);
            } else {
                openRows_.erase(previous);
            }
            previousOpenRow_.reset();
        }
        // The text row toggles after the remembered row has closed, inside the same update, so
        // both height changes animate together. It is not recorded in previousOpenRow_ itself.
        setRowOpen(settingsCell, indexPath, !isRowOpen(indexPath));
    }
    ui::SelectionFeedbackGenerator generator;
    app::hapticSelection(generator);
    table.endUpdates();
}

void SettingsTC::viewWillDisappear(bool animated) {
    ui::TableViewController::viewWillDisappear(animated);
    // Ends any text entry in the table, so the keyboard does not stay up while the page leaves.
    tableView()->endEditing();
}

void SettingsTC::viewSafeAreaInsetsDidChange() {
    SettingsPageInsets::apply(*this);
}

void SettingsTC::closeSettings() {
    // Only a SettingsNC knows the delegate to inform, so under any other container, or none, the
    // button does nothing.
    const auto sheet = std::dynamic_pointer_cast<SettingsNC>(navigationController());
    if (!sheet) return;
    // The delegate hears in a fixed order: will-dismiss before the dismissal starts, the animation
    // tasks alongside it, and did-dismiss from the completion. Each step asks the sheet for its
    // delegate afresh, so one that has gone in between is skipped.
    if (const auto delegate = sheet->delegate2()) delegate->fullSettingsWillDismiss();
    std::weak_ptr<SettingsNC> weakSheet = sheet;
    // The completion keeps the sheet until it has told its delegate.
    sheet->dismiss(true, [sheet] {
        if (const auto delegate = sheet->delegate2()) delegate->fullSettingsDidDismiss();
    });
    auto tasks = [weakSheet](ui::TransitionCoordinator&) {
        if (const auto sheetNow = weakSheet.lock())
            if (const auto delegate = sheetNow->delegate2()) delegate->fullSettingsDismissalAnimationTasks();
    };
    // The coordinator is asked for only after dismiss has been called, since it is that call which
    // starts the transition the tasks should join.
    if (const auto coordinator = sheet->transitionCoordinator()) {
        coordinator->animate(tasks);
    } else if (const auto delegate = sheet->delegate2()) {
        // No transition to run alongside: the tasks run at once.
        delegate->fullSettingsDismissalAnimationTasks();
    }
}

// Matches the action strings given to normalRow in buildCellDescriptors. A string with no branch
// falls through to the end without any effect.
void SettingsTC::performRowAction(const std::string& action) {
    auto open = [](const std::string& address) {
        if (const auto url = foundation::URL::parse(address)) ui::Application::shared()->open(*url);
    };
    auto push = [this](const char* identifier) {
        // An unknown identifier gives a null page, and then nothing is pushed. The page is
        // recorded just before the push, so that didSelectRow can recognise it while the push is
        // still animating. The record is weak and doesn't keep the page alive after it is popped.
        const auto page = settings_storyboard::instantiateViewController(identifier);
        if (const auto navigation = navigationController(); page && navigation) {
            rowActionPage_ = page;
            navigation->pushViewController(page, true);
        }
    };
    if (action == "AboutOrvela") {
        push("About Orvela TC");
    } else if (action == "DeviceInfo") {
        push("Device Info VC");
    } else if (action == "SiriShortcuts") {
        push("SiriShotcutsVC");
    } else if (action == "Contact") {
        // The mail composer belongs to the sheet, so without a SettingsNC above this page the tap
        // does nothing more.
        if (const auto sheet = std::dynamic_pointer_cast<SettingsNC>(navigationController()))
            sheet->showMailComposerWith(resources::localizedString("Orvela Feedback", "Email subject title label."));
    } else if (action == "QuickGuide") {
        const double scale = ui::Screen::main()->scale();
        auto icon = ui::Image::withBitmap(
            gfx::renderImage({32, 32}, scale, false, [] { drawSettingsViewTutorialIcon({0, 0, 32, 32}); }));
        auto alert = app::AlertVC::make(
            icon, std::nullopt,
            resources::localizedString("Would you like to view Quick Guides when opening main screens?",
                                       "View Quick Guides when opening main screens alert message."),
            resources::localizedString("VIEW QUICK GUIDES", "Alert button title."),
            resources::localizedString("CANCEL", "Alert button title."), 40, 8);
        alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
        alert->setTransitioningDelegate(alert);
        std::weak_ptr<SettingsTC> weak = std::static_pointer_cast<SettingsTC>(sharedThis());
        // The alert can outlive this page, so the button holds it weakly; if the page has gone, no
        // guides are reset.
        alert->didPressButton1 = [weak] {
            if (const auto self = weak.lock()) self->resetQuickGuides();
        };
        alert->didPressButton2 = [] {};
        present(alert, true);
    } else if (action == "PrivacySettings") {
        open(settings_tc::kOpenSettingsAddress);
    } else if (action == "Website") {
        open(settings_tc::kWebsite);
    } else if (action == "Support") {
        open(std::string(settings_tc::kWebsite) + "/support");
    } else if (action == "Manual") {
        open(std::string(settings_tc::kWebsite) + "/manual");
    } else if (action == "Updates") {
        open(std::string(settings_tc::kWebsite) + "/updates");
    } else if (action == "Rate") {
        open(settings_tc::kStorePage);
    }
}

// Removes the keys rather than writing false, so each one is back to having no stored value.
// std::tie gathers references to the keys, which may differ in type, and the fold expression calls
// remove on each in turn. A key for a new guide or warning has to be added to this list to be
// reset with the others.
void SettingsTC::resetQuickGuides() {
    std::apply([this](const auto&... key) { (key.remove(*settings_), ...); },
               std::tie(settings_key::defaultScreenVisited, settings_key::focusScreenVisited,
                        settings_key::exposureScreenVisited, settings_key::isoScreenVisited, settings_key::wbScreenVisited,
                        settings_key::jpegHiWarning, settings_key::heifHiWarning, settings_key::rawPlusWarning,
                        settings_key::rawOnlyWarning, settings_key::dualCameraWarningTimeStamp));
}
