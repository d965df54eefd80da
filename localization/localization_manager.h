#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "localization/change_lang_text.h"
#include "localization/localization_data.h"
#include "engine/component.h"

// The lookup of a key that the loaded language lacks. what(): Localized text with key "K" not
// found.
class LocalizedKeyNotFound final : public std::runtime_error {
public:
    explicit LocalizedKeyNotFound(const std::string& key);
};

// The localization component of a scene (tag "LocalizationManager"). On wake it chooses the
// language (the "Language" preference, or on a first run one derived from the system language)
// and loads that language's file, so every start in the scene may look texts up.
class LocalizationManager final : public bp::Component {
public:
    std::string currentLanguage;  // "ru_RU" or "en_US"
    std::unordered_map<std::string, std::string> localizedText;  // key -> text, loaded language
    static inline bool isReady = false;  // a language file has been loaded; never reset
    LanguageChangedEvent OnLanguageChanged;  // runs after every load of a language file
    LocalizationData loadedData;

    static constexpr const char* kRussian = "ru_RU";
    static constexpr const char* kEnglish = "en_US";
    static constexpr const char* kLanguagePref = "Language";  // preference holding the code

    void Awake() override;

    // Loads "Languages/<langName>.json" into the dictionary, stores langName as the
    // preference and runs OnLanguageChanged. Only "ru_RU" and "en_US" are ever used in the
    // path: any other name is logged and replaced by the system language's choice. A file that
    // is missing or malformed falls back to the other language; when neither loads, the
    // dictionary is left empty.
    void LoadLocalizedText(const std::string& langName);

    // The loaded language's text for key; throws LocalizedKeyNotFound when it has none.
    std::string GetLocalizedValue(const std::string& key) const;

    const std::string& CurrentLanguage() const { return currentLanguage; }
    // Stores value as the preference and takes the stored value; loads nothing.
    void SetCurrentLanguage(const std::string& value);
    static bool IsReady() { return isReady; }

    // "ru_RU" for Russian, Ukrainian and Belarusian system languages ("uk", "be_by", ...),
    // "en_US" for every other one.
    static std::string LanguageForSystem(std::string_view systemLanguage);
    static bool IsKnownLanguage(std::string_view code);

private:
    // Reads and checks one language file; false (with the reason) when it is unusable.
    bool ReadLanguageFile(const std::string& langName, LocalizationData* data,
                          std::string* problem) const;
    void Fill(const std::string& langName);  // localizedText from loadedData
    void Warn(const std::string& message) const;
};
