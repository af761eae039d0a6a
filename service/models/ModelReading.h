#pragma once

#include "kit/base/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

// Readings shared by several models beyond the base's readers.

// The text reading of a key, or none when the key is missing or has no text reading; for fields that
// are always assigned, whatever they held before.
std::optional<std::string> textAt(const kit::JsonValue& dictionary, std::string_view key);

// Reads a text key with its HTML character references decoded; a missing key leaves the field.
void readHtmlText(const kit::JsonValue& dictionary, std::string_view key, std::optional<std::string>& field);

// The plain decimal text of a number as the device writes it: at most 16 significant digits, no
// trailing zeros, an exponent only for very large or very small values ("0.75", "2", "-0.25", "67").
std::string plainNumberText(double);
