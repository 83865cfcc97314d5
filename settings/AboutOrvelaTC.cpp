/*
 * Lays out a table page with an about text in section 0 and team entries below it, plus an icon
 * and a version label. Those two are direct subviews of the table, not parts of a header, so
 * viewDidLayoutSubviews sets their frames on each layout pass. loadView comes first: it registers
 * the cells and adds the subviews. viewDidLoad then fades the icon in and, once that ends, starts
 * its shape animation; viewDidDisappear removes the icon's layers. A long press on a team row
 * flips its label to the member's name.
 */
#include "settings/AboutOrvelaTC.h"

#include "settings/SettingsPageInsets.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "platform/foundation/Bundle.h"
#include "platform/layers/Layer.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "common/SharedBlurEffects.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "settings/SettingsAboutCell.h"
#include "settings/SettingsTeamCell.h"

#include <algorithm>
#include <cmath>

namespace about_orvela_tc {

constexpr double kIconSide = 128;
constexpr double kIconTop = 64;

// Sets a label's font for a text style, scaled again whenever the text size changes.
void setPageFont(ui::Label& label, const char* name, double size, ui::TextStyle style) {
    // Where the named font cannot be had, the system font of the same size stands in, so the label
    // is never left without one.
    label.setFont(gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size)), style);
    label.setAdjustsFontForContentSizeCategory(true);
}

std::shared_ptr<ui::BlurEffect> blurEffect(bool dark) {
    return dark ? app::darkBlurEffect() : app::lightBlurEffect();
}

}  // namespace about_orvela_tc

AboutOrvelaTC::AboutOrvelaTC()
    : ui::TableViewController(ui::TableView::Style::grouped),
      iconView_(std::make_shared<IconView>()),
      versionLabel_(ui::Label::make()),
      blurEffectView_(std::make_shared<ui::VisualEffectView>()) {}

void AboutOrvelaTC::awakeFromNib() { setTitle(resources::localizedString("About Orvela", "Settings row title label.")); }

std::string AboutOrvelaTC::aboutText() {
    // The whole English text is the lookup key, so changing even one word here parts it from its
    // translations until their key changes too.
    return resources::localizedString(
        "Orvela is designed to do one thing and one thing exceptionally well — to take truly amazing photos with manual "
        "camera controls.\n\nIt was important to us that these controls were always within reach and completely free "
        "of useless clutter. So, a tremendous amount of time and effort was dedicated to figuring out how to keep "
        "irrelevant interface elements out of the way. Maintaining this approach throughout the entire development "
        "process, allowed us to create a straightforward user experience for getting the most out of your iPhone's "
        "incredible camera.\n\nWe also wanted to make sure that nothing caused distractions, so there are no filters "
        "getting in the way. And last, but not least, we obsessed over using only the latest APIs and Frameworks "
        "available, without differing to any 3rd party solutions, which makes Orvela consistently efficient and "
        "lightweight.",
        "About Orvela description text.");
}

void AboutOrvelaTC::applyAppearance(bool dark) {
    // One blur serves both the background and the separators: a vibrancy effect has to be built
    // from the same blur it is shown over.
    const auto blur = about_orvela_tc::blurEffect(dark);
    blurEffectView_->setEffect(blur);
    const auto table = tableView();
    // Dark mode leaves the blur bare, with a fully clear colour; light mode lays 70 % white over
    // it.
    table->setBackgroundColor(dark ? gfx::Color::fromWhite(0, 0) : gfx::Color::fromWhite(1, 0.7));
    table->setSeparatorEffect(ui::VibrancyEffect::effectForBlurEffect(blur));
}

void AboutOrvelaTC::loadView() {
    // The base class creates the table, so this call has to precede every use of tableView()
    // below.
    ui::TableViewController::loadView();
    navigationItem()->largeTitleDisplayMode = ui::NavigationItem::LargeTitleDisplayMode::never;
    const auto table = tableView();
    applyAppearance(traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark);
    table->setBackgroundView(blurEffectView_);
    // Each identifier must keep yielding the cell class registered here: cellForRow casts to it
    // and returns null when the cast fails.
    table->registerCell(SettingsAboutCell::kReuseIdentifier, [] { return SettingsAboutCell::make(); });
    table->registerCell(SettingsTeamCell::kReuseIdentifier, [] { return SettingsTeamCell::make(); });
    // Rows take their height from their content, which lets the about text run to as many lines as
    // the width and text size need.
    table->setRowHeight(ui::TableView::automaticDimension);

    // The icon and the version stand in the first section's header, above the description;
    // viewDidLayoutSubviews keeps them there as the table scrolls.
    iconView_->setBackgroundColor(gfx::Color::clear());
    table->addSubview(iconView_);
    about_orvela_tc::setPageFont(*versionLabel_, "SofiaSansSemiCondensed-Regular", 16, ui::TextStyle::footnote);
    versionLabel_->setTextAlignment(ui::TextAlignment::center);
    versionLabel_->setTextColor(gfx::Color::secondaryLabel());
    versionLabel_->setText(resources::localizedString("Version", "App version label.") + " " +
                          foundation::Bundle::shortVersion());
    table->addSubview(versionLabel_);
}

void AboutOrvelaTC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    const auto table = tableView();
    table->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    // The page owns the recognizer, so a handler holding the page strongly would form a cycle and
    // keep both alive. sharedThis needs the page to be owned by a shared pointer already, which
    // rules this out in the constructor.
    std::weak_ptr<AboutOrvelaTC> weak = std::static_pointer_cast<AboutOrvelaTC>(sharedThis());
    longPress_ = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handleLongPressGesture(recognizer);
    });
    longPress_->setNumberOfTouchesRequired(1);
    // With this and the two delays off, the table goes on receiving its touches as usual while a
    // press is being recognized.
    longPress_->setCancelsTouchesInView(false);
    longPress_->setDelaysTouchesBegan(false);
    longPress_->setDelaysTouchesEnded(false);
    table->addGestureRecognizer(longPress_);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::singleLine);
    table->setSeparatorEffect(ui::VibrancyEffect::effectForBlurEffect(about_orvela_tc::blurEffect(true)));

    // Starts the icon invisible so that the animation has something to fade: half a second of
    // delay, then half a second up to full alpha.
    iconView_->layer()->setOpacity(0);
    const auto icon = iconView_;
    ui::View::animate(
        0.5, 0.5, ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
        [icon] { icon->setAlpha(1); },
        [weak](bool) {
            const auto self = weak.lock();
            // The page may have gone before the fade ended: its icon then stays still.
            if (!self || !self->viewIfLoaded() || !self->viewIfLoaded()->window()) return;
            self->iconView_->layer()->setOpacity(1);
            self->iconView_->revealIconShapes();
            self->iconView_->animateIconShapes();
        });
}

void AboutOrvelaTC::viewDidLayoutSubviews() {
    ui::TableViewController::viewDidLayoutSubviews();
    const auto table = tableView();
    // The header of the first section starts at the content's top.
    const double contentTop = -table->contentOffset().y;
    const double width = table->bounds().size.width;
    // Rounding keeps the icon on whole points: at a width of 375, (375 - 128) / 2 = 123.5 becomes
    // 124.
    iconView_->setFrame({std::round((width - about_orvela_tc::kIconSide) / 2),
                         contentTop + about_orvela_tc::kIconTop, about_orvela_tc::kIconSide,
                         about_orvela_tc::kIconSide});
    const auto version = versionLabel_->sizeThatFits({width, 0});
    // Rounded up so that a fractional text size is not cut off: 83.2 wide becomes 84.
    const double versionWidth = std::ceil(version.width), versionHeight = std::ceil(version.height);
    // The label's top lies 64 + 128 + 8 = 200 points below contentTop, 8 under the icon.
    versionLabel_->setFrame({std::round((width - versionWidth) / 2),
                             contentTop + about_orvela_tc::kIconTop + about_orvela_tc::kIconSide + 8, versionWidth,
                            versionHeight});
}

void AboutOrvelaTC::viewDidAppear(bool animated) {
    ui::TableViewController::viewDidAppear(animated);
    // The table adds its headers and cells after loadView put the icon in, and they could cover
    // it.
    view()->bringSubviewToFront(iconView_);
}

void AboutOrvelaTC::viewDidDisappear(bool animated) {
    ui::TableViewController::viewDidDisappear(animated);
    tableView()->setSeparatorEffect(nullptr);
    iconView_->removeIconLayers();
}

void AboutOrvelaTC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::TableViewController::traitCollectionDidChange(previous);
    const auto style = traitCollection().userInterfaceStyle;
    // Trait changes other than light or dark, such as a new text size, also arrive here and need
    // no new effects; without a previous collection the appearance is applied anyway.
    if (previous && previous->userInterfaceStyle == style) return;
    applyAppearance(style == ui::UserInterfaceStyle::dark);
}

void AboutOrvelaTC::viewSafeAreaInsetsDidChange() {
    ui::TableViewController::viewSafeAreaInsetsDidChange();
    SettingsPageInsets::apply(*this);
}

std::optional<std::string> AboutOrvelaTC::titleForHeader(ui::TableView&, int section) {
    return resources::localizedString(section == 0 ? "DEVELOPMENT" : "DEVELOPMENT TEAM", "Section header title.");
}

double AboutOrvelaTC::heightForHeader(ui::TableView&, int section) {
    // The first header cannot measure the icon and version, which are not inside it, so its height
    // is fixed; the other is sized from its title.
    return section == 0 ? kIconHeaderHeight : ui::TableView::automaticDimension;
}

void AboutOrvelaTC::willDisplayHeaderView(ui::TableView&, ui::View& view, int) {
    auto* header = dynamic_cast<ui::TableViewHeaderFooterView*>(&view);
    // Only the standard header type has the label styled here; another kind of view keeps its
    // look.
    if (!header) return;
    about_orvela_tc::setPageFont(*header->textLabel(), "SofiaSansSemiCondensed-Regular_Medium", 16, ui::TextStyle::footnote);
    // The new font changes the title's size, so the header has to lay itself out again.
    header->setNeedsLayout();
}

std::shared_ptr<ui::TableViewCell> AboutOrvelaTC::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    if (indexPath.section == 0) {
        const auto cell = std::dynamic_pointer_cast<SettingsAboutCell>(tableView.dequeueReusableCell(SettingsAboutCell::kReuseIdentifier));
        if (cell) cell->showText(aboutText());
        return cell;
    }
    const auto cell = std::dynamic_pointer_cast<SettingsTeamCell>(tableView.dequeueReusableCell(SettingsTeamCell::kReuseIdentifier));
    if (!cell) return nullptr;
    // Row 0 shows the first entry and every other row the second, so the index stays within the
    // two whatever the row. handleLongPressGesture repeats this mapping, and the two must change
    // together.
    const auto& entry = kTeam[indexPath.row() == 0 ? 0 : 1];
    cell->showMember(entry.name, entry.role);
    return cell;
}

void AboutOrvelaTC::handleLongPressGesture(ui::GestureRecognizer& recognizer) {
    // A long press also reports its moves and its end; acting only on the start gives one flip per
    // press.
    if (recognizer.state() != ui::GestureRecognizer::State::began) return;
    const auto table = tableView();
    const auto path = table->indexPathForRow(recognizer.location(table.get()));
    // A press outside the rows has no path, and section 0 holds the about text, which has no name
    // to show.
    if (!path || path->section == 0) return;
    const auto cell = table->cellForRow(*path);
    // The table has no cell for a row that is not on screen.
    if (!cell) return;
    const auto& entry = kTeam[path->row() == 0 ? 0 : 1];
    const auto label = cell->textLabel();
    // A label already showing the name gets neither a second flip nor a haptic.
    if (label->text() == entry.name) return;
    ui::ImpactFeedbackGenerator light(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(light);
    const std::string name = entry.name;
    // The text changes inside the block so that the flip runs from the old text to the new. The
    // block keeps the label and cell alive and has its own copy of the name.
    ui::View::transition(label, 0.5, ui::ViewAnimationOptions::transitionFlipFromBottom, [label, name, cell] {
        label->setText(name);
        cell->setNeedsLayout();
    });
}
