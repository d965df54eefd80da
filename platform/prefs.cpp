/*
 * Keeps text preferences in a map and mirrors them to a JSON object on disk. The constructor loads
 * the file once; after that lookups use the map alone, and a change rewrites the whole file. An
 * empty path turns off loading and saving, which leaves a store that lives in memory.
 */
#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/device.h"
#include "engine/log.h"

namespace bp {

Prefs::Prefs(std::string path, Log& log) : path_(std::move(path)), log_(log) { Load(); }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    const auto it = values_.find(key);
    // Setting the value a key already has costs no disk write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Write();
}

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Write();
}

void Prefs::Load() {
    if (path_.empty() || !FileExists(path_)) return;
    std::string text;
    std::string problem;
    // A few short texts; a larger file is not one the game wrote.
    constexpr size_t kMaxFileBytes = size_t{256} << 10;
    if (!ReadFile(path_, &text, kMaxFileBytes)) {
        problem = "cannot be read";
    } else {
        // The false makes a syntax error come back as a discarded value instead of an exception.
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problem = "is not a JSON object";
        } else {
            // Entries that are not strings stay out of the map, so the next Write drops them from
            // the file too.
            for (const auto& [key, value] : doc.items()) {
                if (value.is_string())
                    values_[key] = value.get<std::string>();
                else
                    log_.Warn("prefs", "'" + key + "' in " + path_ + " is not a text; ignored");
            }
            return;
        }
    }
    // Keep the broken file for whoever wants to look at it; start with no preferences.
    std::string error;
    const std::string aside = MoveAside(path_, ".damaged", &error);
    log_.Warn("prefs", path_ + " " + problem + "; starting with no preferences" +
                           (aside.empty() ? " (and it could not be moved aside: " + error + ")"
                                          : ", the old file is kept as " + aside));
}

void Prefs::Write() {
    if (path_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    std::string error;
    // The replace handler swaps invalid UTF-8 for a substitute character where dump would
    // otherwise throw. If saving fails, the new value still holds in memory.
    if (!WriteFileAtomic(path_,
                         doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                         &error))
        log_.Warn("prefs", "cannot save the preferences: " + error);
}

}  // namespace bp
