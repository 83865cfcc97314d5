#pragma once
// The blurred strip that a peeked photo page lays along its bottom edge: focal length, aperture,
// ISO, exposure time and file type, in a centred row 340 points wide.

#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/VisualEffectView.h"

#include <string>

class PeekingEXIFSummary : public ui::VisualEffectView {
public:
    static std::shared_ptr<PeekingEXIFSummary> make(std::shared_ptr<ui::VisualEffect> effect);
    explicit PeekingEXIFSummary(std::shared_ptr<ui::VisualEffect> effect);

    // The page passes ready-made texts, the file type in capitals.
    void setLabels(const std::string& focalLength, const std::string& aperture, const std::string& iso,
                   const std::string& duration, const std::string& fileType);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::StackView> stackView_;
    std::shared_ptr<ui::Label> focalLengthLabel_, apertureLabel_, isoLabel_, durationLabel_, fileTypeBadge_;

    void build();
};
