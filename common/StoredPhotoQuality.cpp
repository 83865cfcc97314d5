/*
 * Converts the photo quality between its enumerator and the raw number in the settings:
 * forNewOutput() reads through kept(), so a missing number and one that names no prioritization
 * both end as quality, and the image-processing switch writes through keep().
 */
#include "common/StoredPhotoQuality.h"

#include "common/SettingsKey.h"

std::optional<capture::PhotoQualityPrioritization> StoredPhotoQuality::kept() const {
    const auto raw = settings_key::photoQualityPriority.stored(settings_);
    if (!raw) return std::nullopt;
    return capture::photo_quality_prioritization::fromRaw(*raw);
}

capture::PhotoQualityPrioritization StoredPhotoQuality::forNewOutput() const {
    return kept().value_or(capture::PhotoQualityPrioritization::quality);
}

void StoredPhotoQuality::keep(capture::PhotoQualityPrioritization quality) {
    settings_key::photoQualityPriority.write(settings_, capture::photo_quality_prioritization::rawValue(quality));
}

void StoredPhotoQuality::maxImageProcessingSwitched(bool on) {
    keep(on ? capture::PhotoQualityPrioritization::quality : capture::PhotoQualityPrioritization::balanced);
}
