#pragma once

#include <string>
#include <vector>

// One entry of a language file.
struct LocalizationItem {
    std::string key;
    std::string value;
};

// A parsed language file: {"items": [{"key": ..., "value": ...}, ...]}.
struct LocalizationData {
    std::vector<LocalizationItem> items;
};
