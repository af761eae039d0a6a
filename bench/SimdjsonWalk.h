#pragma once

// The cheapest full reading of an answer, the baseline of the decoding benchmarks: simdjson's DOM
// parse (one parser, reused) and a visit of every value it holds.

#include <simdjson.h>

#include <string>
#include <vector>

namespace benchsupport {

// Visits every value of a parsed element without recursion; the sum keeps the visit from being
// optimised away.
inline size_t walkEveryValue(simdjson::dom::element root)
{
    size_t sum = 0;
    std::vector<simdjson::dom::element> pending { root };
    while (!pending.empty()) {
        auto element = pending.back();
        pending.pop_back();
        switch (element.type()) {
        case simdjson::dom::element_type::OBJECT: {
            simdjson::dom::object object;
            if (element.get(object))
                break;
            for (auto field : object) {
                sum += field.key.size();
                pending.push_back(field.value);
            }
            break;
        }
        case simdjson::dom::element_type::ARRAY: {
            simdjson::dom::array array;
            if (element.get(array))
                break;
            for (auto child : array)
                pending.push_back(child);
            break;
        }
        case simdjson::dom::element_type::STRING:
            sum += element.get_string().value_unsafe().size();
            break;
        case simdjson::dom::element_type::INT64:
            sum += size_t(element.get_int64().value_unsafe());
            break;
        case simdjson::dom::element_type::UINT64:
            sum += size_t(element.get_uint64().value_unsafe());
            break;
        case simdjson::dom::element_type::DOUBLE:
            sum += size_t(element.get_double().value_unsafe());
            break;
        case simdjson::dom::element_type::BOOL:
            sum += element.get_bool().value_unsafe();
            break;
        case simdjson::dom::element_type::NULL_VALUE:
            ++sum;
            break;
        }
    }
    return sum;
}

// Parses the text with the given parser and visits every value; 0 when it is not JSON.
inline size_t parseAndWalk(simdjson::dom::parser& parser, const std::string& text)
{
    simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root))
        return 0;
    return walkEveryValue(root) + 1;
}

}
