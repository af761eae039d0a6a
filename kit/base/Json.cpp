#include "kit/base/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace kit {

namespace {

// The DOM builder of nlohmann, except for numbers that are whole by their text ("12", "1.0",
// "18446744073709551616"): those become JSON integers when they fit 64 bits, and their exact
// integer text when they do not, instead of a double that has lost digits.
class ExactIntegersBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    using Base::Base;

    bool number_float(double value, const std::string& text)
    {
        auto integer = integerPart(text);
        if (!integer)
            return Base::number_float(value, text);
        const char* first = integer->data();
        const char* last = first + integer->size();
        if (integer->front() == '-') {
            int64_t signedValue = 0;
            auto r = std::from_chars(first, last, signedValue);
            if (r.ec == std::errc() && r.ptr == last)
                return Base::number_integer(signedValue);
        } else {
            uint64_t unsignedValue = 0;
            auto r = std::from_chars(first, last, unsignedValue);
            if (r.ec == std::errc() && r.ptr == last)
                return Base::number_unsigned(unsignedValue);
        }
        std::string digits(*integer);
        return Base::string(digits);
    }

private:
    // The integer part of a number's text whose fraction is absent or all zeros and that has no
    // exponent; none for any other number. The lexer writes the process locale's decimal point into
    // the text (a comma in some), so any character after the digits that is no exponent is the point.
    static std::optional<std::string_view> integerPart(std::string_view text)
    {
        size_t digitsEnd = text.find_first_not_of("0123456789", text.starts_with('-') ? 1 : 0);
        if (digitsEnd == std::string_view::npos)
            return text;
        if (digitsEnd == 0 || text[digitsEnd] == 'e' || text[digitsEnd] == 'E' || (digitsEnd == 1 && text[0] == '-'))
            return std::nullopt;
        if (text.find_first_not_of('0', digitsEnd + 1) != std::string_view::npos)
            return std::nullopt;
        return text.substr(0, digitsEnd);
    }
};

}

Result<Json> parseJson(std::string_view text)
{
    Json json;
    ExactIntegersBuilder builder(json, false);
    bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    if (!parsed || builder.is_errored())
        return Error { "kit.json", 1, "not JSON" };
    return json;
}

std::string textMember(const Json& object, std::string_view key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string toJsonText(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}
