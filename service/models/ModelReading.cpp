/*
 * Turns single JSON values and numbers into text on top of BaseResponse's lookup and text reading.
 * readHtmlText() goes through textAt(), so a value with no text reading leaves its field as
 * untouched as a missing key does.
 */
#include "service/models/ModelReading.h"

#include "kit/base/HtmlEntities.h"
#include "service/models/BaseResponse.h"

#include <charconv>

std::optional<std::string> textAt(const kit::JsonValue& dictionary, std::string_view key)
{
    auto* value = BaseResponse::find(dictionary, key);
    return value ? BaseResponse::textValue(*value) : std::nullopt;
}

void readHtmlText(const kit::JsonValue& dictionary, std::string_view key, std::optional<std::string>& field)
{
    if (auto text = textAt(dictionary, key))
        field = kit::decodeHtmlEntities(*text);
}

std::string plainNumberText(double value)
{
    // Locale-independent, and the same text as "%.16g".
    char buffer[64];
    // to_chars writes no terminating zero, so the string ends at result.ptr. The longest finite
    // text, such as "-1.234567890123456e-308", has 23 characters and fits the buffer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    return std::string(buffer, result.ptr);
}
