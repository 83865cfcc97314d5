#pragma once
// The footer under the first settings section: four social-network buttons in a centred row above
// the hashtag. Each button opens the product's page at its network.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "settings/SettingsFooterButton.h"

#include <memory>

class SocialFooter : public ui::TableViewHeaderFooterView {
public:
    static constexpr const char* kReuseIdentifier = "socialFooter";
    static constexpr double kHeight = 88;

    SocialFooter() : ui::TableViewHeaderFooterView(kReuseIdentifier) {}
    static std::shared_ptr<SocialFooter> make();

    void socialButtonPressed(ui::Control& sender);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& hashTagLabel() const { return hashTagLabel_; }
    const std::shared_ptr<SettingsFooterButton>& facebookButton() const { return facebookButton_; }
    const std::shared_ptr<SettingsFooterButton>& instagramButton() const { return instagramButton_; }
    const std::shared_ptr<SettingsFooterButton>& twitterButton() const { return twitterButton_; }
    const std::shared_ptr<SettingsFooterButton>& youtubeButton() const { return youtubeButton_; }

private:
    void setUp();

    std::shared_ptr<ui::Label> hashTagLabel_;
    std::shared_ptr<SettingsFooterButton> facebookButton_;
    std::shared_ptr<SettingsFooterButton> instagramButton_;
    std::shared_ptr<SettingsFooterButton> twitterButton_;
    std::shared_ptr<SettingsFooterButton> youtubeButton_;
};

// The address a social button opens, by button number; none for another number.
const char* socialPageAddress(int buttonNumber);
