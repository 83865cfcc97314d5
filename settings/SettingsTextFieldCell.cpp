#include "settings/SettingsTextFieldCell.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/layers/Layer.h"
#include "platform/resources/Localization.h"

std::shared_ptr<SettingsTextFieldCell> SettingsTextFieldCell::make() {
    auto cell = std::make_shared<SettingsTextFieldCell>();
    cell->build();
    return cell;
}

void SettingsTextFieldCell::buildViews() {
    SettingsCell::buildViews();
    thirdRowStackView = ui::View::make();
    thirdRowStackView->setHidden(true);
    textfield = ui::TextField::make();
    textfield->setFont(settingsTitleFont());
    textfield->layer()->setCornerRadius(4);
    textfield->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.06));
    textfield->setDelegate(std::dynamic_pointer_cast<SettingsTextFieldCell>(sharedView()));
    thirdRowStackView->addSubview(textfield);
    contentView()->addSubview(thirdRowStackView);
    applyCopyrightPlaceholder();
}

double SettingsTextFieldCell::layoutExtraRows(double y, double left, double width, bool apply) {
    if (thirdRowStackView->isHidden()) return y;
    if (apply) {
        thirdRowStackView->setFrame({left, y, width, kFieldHeight});
        textfield->setFrame({0, 0, width, kFieldHeight});
    }
    return y + kFieldHeight + 12;
}

void SettingsTextFieldCell::applyCopyrightPlaceholder() {
    gfx::TextAttributes attributes;
    attributes.foregroundColor = gfx::Color::secondaryLabel();
    textfield->setAttributedPlaceholder(gfx::AttributedString(
        resources::localizedString("Copyright Text", "Copyright Text placeholder label."), attributes));
}

void SettingsTextFieldCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    SettingsCell::traitCollectionDidChange(previous);
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle) applyCopyrightPlaceholder();
}

bool SettingsTextFieldCell::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    storeText(field);
    return true;
}

void SettingsTextFieldCell::textFieldDidEndEditing(ui::TextField& field) { storeText(field); }

void SettingsTextFieldCell::storeText(ui::TextField& field) {
    const auto settings = defaults::UserDefaults::standard();
    if (field.text().empty()) {
        applyCopyrightPlaceholder();
        if (settingKey) settings->removeObject(*settingKey);
    } else if (settingKey) {
        settings->set(foundation::Value(field.text()), *settingKey);
    }
    settings->synchronize();
}
