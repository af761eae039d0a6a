/*
 * Checks a call's parameters and its user before a handler acts, and works out which part of a
 * list it asks for. A failed check fills the caller's `error` and returns nothing or false, so
 * that answer can go straight back; on success `error` stays untouched. slice() gives the bounds
 * and the page number, and page() writes the answer from them.
 */
#include "standin/community/CommunityInput.h"

#include "standin/Users.h"

#include <algorithm>

namespace standin {

std::optional<std::int64_t> CommunityInput::id(const Call& call, const char* key, Answer& error)
{
    auto raw = call.param(key);
    if (!raw || raw->empty()) {
        error = Answer::badInput(std::string(key) + "不能为空");
        return std::nullopt;
    }
    auto value = call.intParam(key);
    // Zero and negative numbers are refused too, so an id that comes back is at least 1.
    if (!value || *value <= 0) {
        error = Answer::badInput(std::string(key) + "须为整数，不能是\"" + *raw + "\"");
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> CommunityInput::text(const Call& call, const char* key, Answer& error)
{
    auto raw = call.param(key).value_or("");
    auto first = raw.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        error = Answer::badInput(std::string(key) + "不能为空");
        return std::nullopt;
    }
    // This search cannot fail, as a non-blank character was found above.
    auto last = raw.find_last_not_of(" \t\r\n");
    return raw.substr(first, last - first + 1);
}

bool CommunityInput::mayWrite(const Call& call, const Users& users, Answer& error)
{
    const User* user = call.userId ? users.find(*call.userId) : nullptr;
    if (!user) {
        error = Answer::failure(401, "LOGIN_REQUIRED", 401);
        return false;
    }
    if (user->mobile.empty()) {
        error = Answer::business("MOBILE_NOT_BINDED");
        return false;
    }
    return true;
}

CommunityInput::Slice CommunityInput::slice(const Call& call, std::size_t total)
{
    Slice slice;
    auto perPage = static_cast<std::size_t>(std::clamp<std::int64_t>(call.perPage(), 1, 100));
    slice.page = std::max<std::int64_t>(1, call.page());
    // A page far past the end is simply empty; no overflow for absurd page numbers.
    auto pageIndex = static_cast<std::size_t>(std::min<std::int64_t>(slice.page - 1, static_cast<std::int64_t>(total)));
    // With 45 items and 20 a page, page 3 gives [40, 45) and page 4 the empty [45, 45).
    slice.first = std::min(total, pageIndex * perPage);
    slice.last = std::min(total, slice.first + perPage);
    return slice;
}

nlohmann::json CommunityInput::page(const Slice& slice, std::size_t total, const char* key, nlohmann::json items)
{
    return { { "total", total }, { "page", slice.page }, { key, std::move(items) } };
}

}
