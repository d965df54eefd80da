#pragma once

#include <map>
#include <optional>
#include <string>

namespace bp {

class Log;

// The preference store: string keys to string values in a small JSON file in the data
// directory, written whenever a value changes (atomically, so a crash never loses it).
class Prefs final {
public:
    Prefs(std::string path, Log& log);

    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    const std::string& path() const { return path_; }

private:
    void Load();
    void Write();
    std::string path_;
    Log& log_;
    std::map<std::string, std::string> values_;
};

}  // namespace bp
