/*
 * Translates mattes between enum value, auxiliary type and semantic name by scanning one small
 * table, so a new matte needs a row here. A number or name from outside that matches no row gives
 * nothing.
 */
#include "platform/imaging/MatteType.h"

namespace imaging::matte_type {

namespace {

struct Row {
    MatteType type;
    const char* auxiliaryType;
    const char* semanticName;  // empty for the portrait matte
};

constexpr Row kRows[] = {
    {MatteType::portraitEffects, "urn:orvela:photo:aux:portraitmatte", ""},
    {MatteType::hair, "urn:orvela:photo:aux:semantic:hair", "hair"},
    {MatteType::skin, "urn:orvela:photo:aux:semantic:skin", "skin"},
    {MatteType::teeth, "urn:orvela:photo:aux:semantic:teeth", "teeth"},
    {MatteType::glasses, "urn:orvela:photo:aux:semantic:glasses", "glasses"},
    {MatteType::sky, "urn:orvela:photo:aux:semantic:sky", "sky"},
};

}  // namespace

std::optional<MatteType> fromRaw(int raw) {
    for (const Row& row : kRows)
        if (static_cast<int>(row.type) == raw) return row.type;
    return std::nullopt;
}

const char* auxiliaryType(MatteType type) {
    for (const Row& row : kRows)
        if (row.type == type) return row.auxiliaryType;
    // Reached only for a value without a row; the first row stands in, so callers get no null
    // pointer.
    return kRows[0].auxiliaryType;
}

std::optional<MatteType> fromAuxiliaryType(std::string_view auxiliaryType) {
    for (const Row& row : kRows)
        if (auxiliaryType == row.auxiliaryType) return row.type;
    return std::nullopt;
}

std::optional<MatteType> fromSemanticName(std::string_view name) {
    // Rows without a semantic name are skipped, so an empty name finds nothing.
    for (const Row& row : kRows)
        if (*row.semanticName && name == row.semanticName) return row.type;
    return std::nullopt;
}

}  // namespace imaging::matte_type
