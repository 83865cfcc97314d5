#include "settings/SocialFooter.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImpactFeedbackGenerator.h"

const char* socialPageAddress(int buttonNumber) {
    switch (buttonNumber) {
        case 1: return "fb://profile/orvelacamera";
        case 2: return "https://www.instagram.com/orvelacamera";
        case 3: return "https://twitter.com/orvelacamera";
        case 4: return "https://www.youtube.com/@orvelacamera";
        default: return nullptr;
    }
}

std::shared_ptr<SocialFooter> SocialFooter::make() {
    auto footer = std::make_shared<SocialFooter>();
    footer->setUp();
    return footer;
}

void SocialFooter::setUp() {
    hashTagLabel = ui::Label::make();
    hashTagLabel->setText("#Orvela");
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular", 16).value_or(gfx::Font::systemFont(16));
    hashTagLabel->setFont(ui::FontMetrics(ui::TextStyle::body).scaledFont(font));
    hashTagLabel->setTextAlignment(ui::TextAlignment::center);
    hashTagLabel->setTextColor(gfx::Color::secondaryLabel());
    const auto orange = gfx::Color::named("Orange");
    auto button = [](int number, std::optional<gfx::Color> tint) {
        auto b = std::make_shared<SettingsFooterButton>();
        b->buttonNumber = number;
        b->setTintColor(tint);
        b->setPointerInteractionEnabled(true);
        return b;
    };
    facebookButton = button(1, orange);
    instagramButton = button(2, gfx::Color::named("Tint"));
    twitterButton = button(3, orange);
    youtubeButton = button(4, orange);
    const auto content = contentView();
    std::weak_ptr<SocialFooter> weak = std::static_pointer_cast<SocialFooter>(sharedView());
    for (const auto& each : {instagramButton, twitterButton, facebookButton, youtubeButton}) {
        content->addSubview(each);
        each->addTarget([weak](ui::Control& sender) {
            if (const auto self = weak.lock()) self->socialButtonPressed(sender);
        }, ui::ControlEvent::touchUpInside);
    }
    content->addSubview(hashTagLabel);
}

void SocialFooter::layoutSubviews() {
    ui::TableViewHeaderFooterView::layoutSubviews();
    const auto b = contentView()->bounds();
    const double cx = b.size.width / 2;
    const double cy = b.size.height / 2;
    const double top = cy - 40;
    instagramButton->setFrame({cx - 8 - 48, top, 48, 48});
    twitterButton->setFrame({cx + 8, top, 48, 48});
    facebookButton->setFrame({cx - 8 - 48 - 16 - 48, top, 48, 48});
    youtubeButton->setFrame({cx + 8 + 48 + 16, top, 48, 48});
    const auto size = hashTagLabel->intrinsicContentSize();
    hashTagLabel->setFrame({cx - size.width / 2, cy + 16 - size.height / 2, size.width, size.height});
}

void SocialFooter::socialButtonPressed(ui::Control& sender) {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    sender.setHighlighted(false);
    for (const auto& each : {facebookButton, instagramButton, twitterButton, youtubeButton}) {
        if (each.get() != &sender) continue;
        if (const auto address = socialPageAddress(each->buttonNumber))
            if (const auto url = foundation::URL::parse(address)) ui::Application::shared()->open(*url);
        return;
    }
}
