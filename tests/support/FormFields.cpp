/*
 * Splits the body at "&" and each pair at its first "=" before decoding, so an encoded separator
 * stays inside its name or value.
 */
#include "tests/support/FormFields.h"

namespace testsupport {

namespace {

std::string percentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" with fewer than two characters after it is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    return out;
}

}

std::map<std::string, std::string> formFields(const std::string& body)
{
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        std::string pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t equals = pair.find('=');
        // A piece without "=" is skipped, so an empty body gives an empty map; "a=" gives an empty
        // value.
        if (equals != std::string::npos)
            out[percentDecode(pair.substr(0, equals))] = percentDecode(pair.substr(equals + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

}
