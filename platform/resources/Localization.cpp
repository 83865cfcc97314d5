#include "platform/resources/Localization.h"

#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace resources {

Localization& Localization::shared() {
    static Localization table;
    return table;
}

std::filesystem::path Localization::defaultPath() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "localization" / "en.json";
}

bool Localization::parseFile(const std::filesystem::path& path, Map* out, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = path.string() + ": " + message;
        return false;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be opened");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) return fail("expected an object from key to text");
    Map table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) return fail("the text of \"" + it.key() + "\" is not a string");
        table.emplace(it.key(), it.value().get<std::string>());
    }
    *out = std::move(table);
    return true;
}

bool Localization::load(const std::filesystem::path& path, std::string* error) {
    Map table;
    if (!parseFile(path, &table, error)) return false;
    std::lock_guard lock(mutex_);
    table_ = std::move(table);
    loaded_ = true;
    return true;
}

void Localization::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::string error;
    if (!parseFile(defaultPath(), &table_, &error))
        foundation::logOnce("resources.localization.load", "Localisation table not loaded: " + error);
}

std::string Localization::lookup(std::string_view key) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = table_.find(key);
    return it == table_.end() ? std::string(key) : it->second;
}

bool Localization::contains(std::string_view key) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    return table_.find(key) != table_.end();
}

std::vector<std::string> Localization::keys() {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    std::vector<std::string> out;
    for (const auto& [key, value] : table_) out.push_back(key);
    return out;
}

void Localization::set(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    table_.insert_or_assign(std::string(key), std::string(value));
}

bool Localization::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = table_.find(key);
    if (it == table_.end()) return false;
    table_.erase(it);
    return true;
}

void Localization::reset() {
    std::lock_guard lock(mutex_);
    table_.clear();
    loaded_ = false;
}

std::string localizedString(std::string_view key, std::string_view) {
    return Localization::shared().lookup(key);
}

}  // namespace resources
