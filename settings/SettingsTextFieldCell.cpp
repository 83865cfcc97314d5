/*
 * Adds a text field to the settings cell's expandable details and keeps what is typed there in the
 * user defaults. buildViews() puts the field in a container that starts hidden, and the overridden
 * detail hooks hide, fade and place it along with the base cell's own details. showRow() supplies
 * the key and showStoredText() the text; the end of editing leads to storeText(), which writes or
 * removes the value under that key.
 */
#include "settings/SettingsTextFieldCell.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/layers/Layer.h"
#include "platform/resources/Localization.h"

std::shared_ptr<SettingsTextFieldCell> SettingsTextFieldCell::make() {
    auto cell = std::make_shared<SettingsTextFieldCell>();
    // Building waits until make_shared has returned, because the field's delegate is taken from a
    // shared pointer to the cell, which a constructor could not supply.
    cell->build();
    return cell;
}

void SettingsTextFieldCell::buildViews() {
    SettingsCell::buildViews();
    thirdRowStackView_ = ui::View::make();
    thirdRowStackView_->setHidden(true);
    textfield_ = ui::TextField::make();
    textfield_->setFont(settingsTitleFont());
    textfield_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    textfield_->layer()->setCornerRadius(4);
    textfield_->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.06));
    textfield_->setDelegate(std::dynamic_pointer_cast<SettingsTextFieldCell>(sharedView()));
    thirdRowStackView_->addSubview(textfield_);
    contentView()->addSubview(thirdRowStackView_);
    applyCopyrightPlaceholder();
}

double SettingsTextFieldCell::layoutExtraRows(double y, double left, double width, bool apply) {
    // A closed row takes no height, so y comes back unchanged. For an open row y = 80 becomes 80 +
    // 40 + 12 = 132; without `apply` the same sum is returned but no frame is touched, so
    // measuring and placing agree.
    if (thirdRowStackView_->isHidden()) return y;
    if (apply) {
        thirdRowStackView_->setFrame({left, y, width, kFieldHeight});
        textfield_->setFrame({0, 0, width, kFieldHeight});
    }
    return y + kFieldHeight + 12;
}

void SettingsTextFieldCell::setDetailsHidden(bool hidden) {
    SettingsCell::setDetailsHidden(hidden);
    thirdRowStackView_->setHidden(hidden);
}

void SettingsTextFieldCell::setDetailsAlpha(double alpha) {
    SettingsCell::setDetailsAlpha(alpha);
    textfield_->setAlpha(alpha);
}

void SettingsTextFieldCell::showStoredText(const std::optional<std::string>& stored) {
    if (stored) {
        textfield_->setText(*stored);
        textfield_->setAttributedPlaceholder(std::nullopt);
        return;
    }
    textfield_->setText({});
    gfx::TextAttributes attributes;
    attributes.foregroundColor = gfx::Color::fromHSB(0.583, 0.1, 0.627, 1);
    textfield_->setAttributedPlaceholder(gfx::AttributedString(
        resources::localizedString("Copyright Text", "Copyright Text placeholder label."), attributes));
}

void SettingsTextFieldCell::applyCopyrightPlaceholder() {
    gfx::TextAttributes attributes;
    attributes.foregroundColor = gfx::Color::secondaryLabel();
    textfield_->setAttributedPlaceholder(gfx::AttributedString(
        resources::localizedString("Copyright Text", "Copyright Text placeholder label."), attributes));
}

void SettingsTextFieldCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    SettingsCell::traitCollectionDidChange(previous);
    // The field follows the text size as the row's labels do.
    if (textfield_) textfield_->setFont(settingsTitleFont());
    // The colour is part of the attributed placeholder, so the placeholder is set again when light
    // and dark change over.
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle) applyCopyrightPlaceholder();
}

bool SettingsTextFieldCell::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // Giving up first responder can also end in textFieldDidEndEditing(); storing the same text
    // twice leaves the same value.
    storeText(field);
    return true;
}

void SettingsTextFieldCell::textFieldDidEndEditing(ui::TextField& field) { storeText(field); }

void SettingsTextFieldCell::showRow(SettingsIconViewIconType icon, const std::string& title, const std::string& description,
                                    std::optional<SettingsKey<std::optional<std::string>>> settingKey) {
    SettingsCell::showRow(icon, title, description);
    // Kept for storeText(); while a row has no key, typed text is shown but not written.
    settingKey_ = settingKey;
}

void SettingsTextFieldCell::storeText(ui::TextField& field) {
    const auto settings = defaults::UserDefaults::standard();
    // An empty text is never written: with the key removed, the setting reads as unset.
    if (field.text().empty()) {
        applyCopyrightPlaceholder();
        if (settingKey_) settingKey_->remove(*settings);
    } else if (settingKey_) {
        settingKey_->write(*settings, field.text());
    }
    settings->synchronize();
}
