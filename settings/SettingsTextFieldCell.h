#pragma once
// The copyright row: a text field in its third row, opened with the description by a tap on the
// row. The text as typed is stored under the row's key when the editing ends, by Return or by the
// sheet closing over it (an empty text removes the key and brings the placeholder back).

#include "common/SettingsKey.h"
#include "platform/ui/TextField.h"
#include "settings/SettingsCell.h"

class SettingsTextFieldCell : public SettingsCell, public ui::TextFieldDelegate {
public:
    static constexpr double kFieldHeight = 40;

    SettingsTextFieldCell() : SettingsCell("TextFieldCell") {}
    static std::shared_ptr<SettingsTextFieldCell> make();

    using SettingsCell::showRow;
    // Shows a row and the key the text is stored under.
    void showRow(SettingsIconViewIconType icon, const std::string& title, const std::string& description,
                 std::optional<SettingsKey<std::optional<std::string>>> settingKey);

    // Shows the stored text, or without one an empty field with the "Copyright Text" placeholder.
    void showStoredText(const std::optional<std::string>& stored);
    const std::shared_ptr<ui::TextField>& textfield() const { return textfield_; }

    // Shows the "Copyright Text" placeholder in the secondary label colour.
    void applyCopyrightPlaceholder();

    bool textFieldShouldReturn(ui::TextField& textField) override;
    void textFieldDidEndEditing(ui::TextField& textField) override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

protected:
    void buildViews() override;
    void storeText(ui::TextField& field);
    double layoutExtraRows(double y, double left, double width, bool apply) override;
    // The third row holds the text field.
    void setDetailsHidden(bool hidden) override;
    void setDetailsAlpha(double alpha) override;

private:
    std::shared_ptr<ui::TextField> textfield_;
    std::shared_ptr<ui::View> thirdRowStackView_;
    std::optional<SettingsKey<std::optional<std::string>>> settingKey_;
};
