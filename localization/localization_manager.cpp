/*
 * Picks a language code, reads that language's JSON file and answers text lookups by key. Loading
 * follows one path: read and check the file, try the other language if that fails, rebuild the
 * dictionary, store the preference, then notify subscribers. A file's entries are handed over only
 * once the whole list has passed its checks, so a half-read file does not reach the dictionary.
 * SetCurrentLanguage changes just the preference and the current code; the texts stay as they are
 * until the next load.
 */
#include "localization/localization_manager.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/prefs.h"

namespace {

// Text as a JSON string literal: quoted, control characters escaped, bad UTF-8 replaced, so
// whatever a preference or a file holds prints as one harmless log line.
std::string Quoted(const std::string& s) {
    // With its default error handler dump throws on invalid UTF-8, which would turn a warning into
    // a failure.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string FileOf(const std::string& langName) { return "Languages/" + langName + ".json"; }

}  // namespace

LocalizedKeyNotFound::LocalizedKeyNotFound(const std::string& key)
    : std::runtime_error("Localized text with key \"" + key + "\" not found") {}

void LocalizationManager::Awake() {
    bp::Prefs& prefs = engine().prefs();
    // The system language is consulted here only while no code is stored; changing it later does
    // not override the stored one.
    if (!prefs.HasKey(kLanguagePref))
        prefs.SetString(kLanguagePref, LanguageForSystem(engine().device().systemLanguage()));
    currentLanguage = prefs.GetString(kLanguagePref);
    LoadLocalizedText(currentLanguage);
}

void LocalizationManager::LoadLocalizedText(const std::string& langName) {
    // The name becomes part of a file path: only the two known codes get that far.
    std::string lang = langName;
    if (!IsKnownLanguage(lang)) {
        lang = LanguageForSystem(engine().device().systemLanguage());
        Warn("unknown language " + Quoted(langName) + "; using " + lang +
             " (the language buttons store \"ru_RU\" or \"en_US\")");
    }

    LocalizationData data;
    std::string problem;
    std::string loaded;  // the language whose file was read; empty when none was
    if (ReadLanguageFile(lang, &data, &problem)) {
        loaded = lang;
    } else {
        const std::string other = lang == kRussian ? kEnglish : kRussian;
        Warn(problem + "; falling back to " + other);
        // A failed read leaves data untouched, so if this one fails too, an empty list replaces
        // the texts of any earlier load.
        if (ReadLanguageFile(other, &data, &problem))
            loaded = other;
        else
            Warn(problem + "; no texts are loaded, every lookup will fail");
    }
    loadedData = std::move(data);
    Fill(loaded.empty() ? lang : loaded);

    // The preference keeps the player's choice even when its file had to be replaced for now.
    bp::Prefs& prefs = engine().prefs();
    prefs.SetString(kLanguagePref, lang);
    // If ru_RU was asked for and only en_US could be read, the preference says ru_RU while
    // currentLanguage says en_US.
    currentLanguage = loaded.empty() ? prefs.GetString(kLanguagePref) : loaded;
    // Subscribers are not run without texts, since their lookups would throw; isReady keeps its
    // earlier value.
    if (loaded.empty()) return;

    isReady = true;
    // Runs last, so that callbacks looking texts up see the new dictionary, code and ready flag. A
    // label whose key is missing throws, is logged by its object's name, and the others still
    // update.
    OnLanguageChanged.Invoke([this](const ChangeLangText& cb, const std::exception& e) {
        Warn("updating '" + cb.owner().gameObject().name() + "' failed: " + e.what());
    });
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    const auto it = localizedText.find(key);
    if (it == localizedText.end()) throw LocalizedKeyNotFound(key);
    return it->second;
}

void LocalizationManager::SetCurrentLanguage(const std::string& value) {
    bp::Prefs& prefs = engine().prefs();
    prefs.SetString(kLanguagePref, value);
    currentLanguage = prefs.GetString(kLanguagePref);
}

std::string LocalizationManager::LanguageForSystem(std::string_view systemLanguage) {
    std::string base;
    for (char c : systemLanguage) {
        // Only the part before the separator counts: "be_BY" becomes "be" and gives ru_RU, "en-US"
        // becomes "en" and gives en_US. An empty string also gives en_US.
        if (c == '_' || c == '-') break;
        base.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return base == "ru" || base == "uk" || base == "be" ? kRussian : kEnglish;
}

bool LocalizationManager::IsKnownLanguage(std::string_view code) {
    return code == kRussian || code == kEnglish;
}

bool LocalizationManager::ReadLanguageFile(const std::string& langName, LocalizationData* data,
                                           std::string* problem) const {
    const std::string file = FileOf(langName);
    std::string text;
    // The shipped files are some 15 KB.
    constexpr size_t kMaxFileBytes = size_t{1} << 20;
    if (!bp::ReadFile(engine().AssetPath(file), &text, kMaxFileBytes)) {
        *problem = file + " cannot be read";
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next, instead
    // of a throw.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        *problem = file + " is not valid JSON";
        return false;
    }
    const auto items = doc.is_object() ? doc.find("items") : doc.end();
    if (!doc.is_object() || items == doc.end() || !items->is_array()) {
        *problem = file + " has no \"items\" list";
        return false;
    }
    LocalizationData parsed;
    parsed.items.reserve(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        // The order matters: contains must pass before the [] on a const object, which has
        // undefined behaviour for an absent key, and is_string before get, which throws on another
        // type.
        const bool ok = item.is_object() && item.contains("key") && item["key"].is_string() &&
                        item.contains("value") && item["value"].is_string();
        if (!ok) {
            *problem = file + " item " + std::to_string(i) + " is not a text key and value";
            // One bad entry rejects the whole file, which makes the caller fall back.
            return false;
        }
        parsed.items.push_back({item["key"].get<std::string>(), item["value"].get<std::string>()});
    }
    *data = std::move(parsed);
    return true;
}

void LocalizationManager::Fill(const std::string& langName) {
    localizedText = {};
    localizedText.reserve(loadedData.items.size());
    for (const LocalizationItem& item : loadedData.items) {
        if (!localizedText.emplace(item.key, item.value).second)
            Warn("key " + Quoted(item.key) + " appears more than once in " + FileOf(langName) +
                 "; the first value is kept");
    }
}

void LocalizationManager::Warn(const std::string& message) const {
    engine().log().Warn("localization", message);
}
