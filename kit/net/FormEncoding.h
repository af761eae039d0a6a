#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// Request parameters as key/value texts. Callers turn numbers into their decimal text first.
using HttpParameters = std::vector<std::pair<std::string, std::string>>;

enum class EscapeRole {
    Key, // "[", "]" and "." stay as they are
    Value,
};

// Percent-encodes the UTF-8 bytes of `text`: letters, digits and "-._~" stay (and "[]" in keys);
// everything else, ":/?&=;+!@#$()',*" and "%" included, becomes "%XX".
std::string percentEscape(std::string_view text, EscapeRole role);

// The pairs in ascending order of key by plain byte comparison; pairs with the same key keep their
// order. This is the order parameters take on the wire, whatever order they were built in.
HttpParameters sortedParameters(HttpParameters);

// "key=value&key=value" over the sorted, escaped pairs: a query string or a form body.
std::string queryString(const HttpParameters&);

// Joins a query string to a URL with "?", or with "&" when the URL has a query already; the query
// goes before the URL's fragment, if it has one.
std::string urlWithQuery(std::string url, const std::string& query);

}
