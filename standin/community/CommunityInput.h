#pragma once

#include "standin/Operation.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

class Users;

// What the community's handlers check of a call before they act, each giving the error to answer
// when the check fails, and the paging of their lists.
class CommunityInput {
public:
    // A required whole-number id: a missing key or one that is no whole number is bad input.
    static std::optional<std::int64_t> id(const Call&, const char* key, Answer& error);
    // A required text, blanks at either end removed; a missing or blank one is bad input.
    static std::optional<std::string> text(const Call&, const char* key, Answer& error);
    // The signed-in user, who must have bound a mobile number to write ("MOBILE_NOT_BINDED").
    static bool mayWrite(const Call&, const Users&, Answer& error);

    // The slice [first, last) of `total` items that the call's "page" and "per_page" ask for
    // (pages from 1; "per_page" at most 100).
    struct Slice {
        std::size_t first = 0;
        std::size_t last = 0;
        std::int64_t page = 1;
    };
    static Slice slice(const Call&, std::size_t total);
    // A page answer: "total", "page" and the items under `key`.
    static nlohmann::json page(const Slice&, std::size_t total, const char* key, nlohmann::json items);
};

}
