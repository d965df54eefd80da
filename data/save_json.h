#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/save.h"

// The record's JSON text: one line of compact JSON, every field present, keys in declaration
// order, floats in their shortest form (0.7f reads "0.7").
std::string SaveToJson(const Save& save);

// Fills a new record from JSON text. A key that is present sets its field, a missing key keeps
// the new record's value, unknown keys are ignored. Returns nothing, with the reason in *error,
// when the text is not a JSON object or a present field has the wrong type or range; never
// throws.
std::optional<Save> SaveFromJson(std::string_view text, std::string* error = nullptr);

// As SaveFromJson, but a present field of the wrong type or range keeps the new record's value
// and is named in *defaulted, while every other field loads: a bad owned id is dropped, a bad
// progress entry stays as a blank one. Only text that is not a JSON object returns nothing.
std::optional<Save> SaveFromJsonLenient(std::string_view text, std::vector<std::string>* defaulted,
                                        std::string* error = nullptr);

// The shortest text that reads back to the same float ("0.7" for 0.7f, "1" for 1.0f).
std::string FloatText(float value);
