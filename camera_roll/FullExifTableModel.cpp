/*
 * Flattens a property dictionary into parallel arrays of key and value texts. In one pass, load
 * sends plain entries to the general arrays and opens each nested dictionary one level deep as a
 * section, turning values into text through valueText. Only then does sortPairs order the rows of
 * each section, moving keys and values together. Sections themselves stay in the order in which
 * the dictionary yields them.
 */
#include "camera_roll/FullExifTableModel.h"

#include "platform/foundation/CFormat.h"

#include <charconv>
#include <cmath>

namespace full_exif_table_model {

using foundation::Value;

// Text fallbacks for values that are neither numbers, lists nor strings.
const std::string kGeneralFallback = "  ";
const std::string kNestedFallback = ".... .  .";

// One bubble sort of keys (by Unicode scalar values: UTF-8 bytes order the same way), carrying
// the values along.
void sortPairs(std::vector<std::string>& keys, std::vector<std::string>& values) {
    // Nothing from the last swap onwards needs another look, so the next pass ends there. C, A, B
    // becomes A, B, C with the last swap at 2; the next pass swaps nothing, n becomes 0 and the
    // loop ends. Both arrays must be equally long.
    std::size_t n = keys.size();
    while (n > 1) {
        std::size_t last = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (keys[i] < keys[i - 1]) {
                std::swap(keys[i], keys[i - 1]);
                std::swap(values[i], values[i - 1]);
                last = i;
            }
        }
        n = last;
    }
}

std::string shortest(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string result(text, end);
    // Whole numbers get ".0", so 4032 reads "4032.0". The shortest form of 100000 is "1e+05",
    // which stays as it is, as do infinities and NaN.
    if (std::isfinite(value) && result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

bool isNumber(const Value& value) {
    return value.type() == Value::Type::Int || value.type() == Value::Type::Double || value.type() == Value::Type::Bool;
}

}  // namespace full_exif_table_model

std::string FullExifTableModel::listElementText(const foundation::Value& value) {
    if (value.type() == foundation::Value::Type::Int) return std::to_string(*value.intValue());
    if (value.type() == foundation::Value::Type::Bool) return *value.boolValue() ? "1" : "0";
    return foundation::CFormat::format("%.16g", *value.doubleValue());
}

std::string FullExifTableModel::valueText(const foundation::Value& value,
                                          const std::string& fallback) {
    if (const auto* list = value.ifArray()) {
        std::string text;
        for (const foundation::Value& element : *list) {
            // Elements that are not numbers are skipped, so a list of strings gives an empty text
            // and not the fallback.
            if (full_exif_table_model::isNumber(element)) text += listElementText(element) + ", ";
        }
        // Cuts the last ", "; the size test keeps an empty text from wrapping below zero.
        if (text.size() >= 2) text.resize(text.size() - 2);
        return text;
    }
    if (full_exif_table_model::isNumber(value)) {
        const double number = value.type() == foundation::Value::Type::Bool ? (*value.boolValue() ? 1.0 : 0.0) : *value.doubleValue();
        return full_exif_table_model::shortest(std::round(number * 1000) / 1000);
    }
    if (const auto* text = value.ifString()) return *text;
    return fallback;
}

FullExifTableModel FullExifTableModel::load(const foundation::ValueDictionary* properties) {
    FullExifTableModel model;
    if (properties) {
        for (const auto& [key, value] : *properties) {
            if (const auto* nested = value.ifDictionary()) {
                std::string title;
                for (char c : key) {
                    if (c != '{' && c != '}') title += c;
                }
                // Skipped before anything is stored, so that titles, section count and row arrays
                // stay in step.
                if (title == "MakerApple") continue;
                model.sectionHeaderTitleArray.push_back(title);
                ++model.numberOfSections;
                std::vector<std::string> keys, values;
                for (const auto& [innerKey, innerValue] : *nested) {
                    keys.push_back(innerKey);
                    // A dictionary inside this one is not opened and shows as the fallback.
                    values.push_back(valueText(innerValue, full_exif_table_model::kNestedFallback));
                }
                model.keyArrays.push_back(std::move(keys));
                model.valueArrays.push_back(std::move(values));
            } else {
                model.keyArrayForGeneral.push_back(key);
                model.valueArrayForGeneral.push_back(valueText(value,
                    full_exif_table_model::kGeneralFallback));
            }
        }
    }
    full_exif_table_model::sortPairs(model.keyArrayForGeneral, model.valueArrayForGeneral);
    for (std::size_t s = 0; s < model.keyArrays.size(); ++s) full_exif_table_model::sortPairs(model.keyArrays[s], model.valueArrays[s]);
    return model;
}
