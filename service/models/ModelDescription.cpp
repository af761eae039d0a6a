/*
 * Turns one model into a single line of text, a class name followed by its fields in braces. The
 * constructor writes the name and opening brace, the add overloads drop unset values and format
 * the rest, and addField appends each to the shared text. finish closes the brace and must come
 * last.
 */
#include "service/models/ModelDescription.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

std::string className(const BaseResponse& model)
{
    const char* mangled = typeid(model).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which accepts null. On
    // failure the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

std::string quotedText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and be escaped. Byte 0x01 becomes \x01.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

template<typename T>
std::string shortest(T value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string shortest(double value, std::chars_format format)
{
    // Fixed notation can need over 300 characters for very large or very small doubles.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

}

ModelDescription::ModelDescription(const BaseResponse& model)
    : m_text(className(model) + "{")
{
}

void ModelDescription::add(std::string_view name, const std::optional<std::string>& text)
{
    // A present but empty text is still written, as "".
    if (text)
        addField(name, quotedText(*text));
}

void ModelDescription::add(std::string_view name, bool flag)
{
    if (flag)
        addField(name, "true");
}

void ModelDescription::add(std::string_view name, long long value)
{
    if (value)
        addField(name, shortest(value));
}

void ModelDescription::add(std::string_view name, unsigned long long value)
{
    if (value)
        addField(name, shortest(value));
}

void ModelDescription::add(std::string_view name, float value)
{
    // Negative zero equals 0, so its sign bit is tested to print it as -0f.
    if (value != 0 || std::signbit(value))
        addField(name, shortest(value) + "f");
}

void ModelDescription::add(std::string_view name, double value)
{
    if (value != 0 || std::signbit(value))
        addField(name, shortest(value));
}

void ModelDescription::add(std::string_view name, const std::optional<kit::Date>& date)
{
    // Fixed notation keeps 1700000000 from printing as 1.7e+09.
    if (date)
        addField(name, "@" + shortest(date->seconds, std::chars_format::fixed));
}

void ModelDescription::add(std::string_view name, const std::shared_ptr<const kit::Json>& json)
{
    if (json)
        addField(name, json->dump(-1, ' ', false, kit::Json::error_handler_t::replace));
}

void ModelDescription::addField(std::string_view name, std::string_view value)
{
    if (m_hasFields)
        m_text += ", ";
    m_hasFields = true;
    m_text += name;
    m_text += '=';
    m_text += value;
}

std::string ModelDescription::finish()
{
    // Moves the text out, so call it once.
    return std::move(m_text) + "}";
}
