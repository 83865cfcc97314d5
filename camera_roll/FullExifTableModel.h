#pragma once
// The rows of the full metadata table: a "GENERAL" section with the plain top-level entries of a
// picture's properties, then one section per nested dictionary ({Exif}, {TIFF}, {GPS}, ...),
// titled without its braces; each row a key and its value as text, rows sorted by key. The maker's
// own dictionary is left out.

#include "platform/foundation/ValueDictionary.h"

#include <string>
#include <vector>

struct FullExifTableModel {
    std::vector<std::string> keyArrayForGeneral, valueArrayForGeneral;
    std::vector<std::string> sectionHeaderTitleArray;
    std::vector<std::vector<std::string>> keyArrays, valueArrays;
    int numberOfSections = 1;

    // Rebuilt from scratch; no dictionary gives the "GENERAL" section alone, without rows.
    static FullExifTableModel load(const foundation::ValueDictionary* properties);

    // A value's text: numbers rounded to three decimals ("4032.0", "0.017"), lists of numbers
    // joined by ", ", strings as they are; anything else `fallback`.
    static std::string valueText(const foundation::Value& value, const std::string& fallback);
    // The text of one number of a list, as the platform describes it ("2", "1.54").
    static std::string listElementText(const foundation::Value& value);
};
