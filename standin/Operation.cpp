/*
 * Reads a call's text parameters as typed values, builds the answers handlers give back and writes
 * them out as bytes, and finds the handler registered for an address. The functions that make an
 * answer set its kind and the fields that kind uses, and serialise() picks what to write by that
 * kind. Operations are found by an exact key and resources by the longest matching prefix, in two
 * separate maps. The pointers the lookups return point into those maps, so they are good as long
 * as the table lives.
 */
#include "standin/Operation.h"

#include "standin/FileBody.h"

#include <charconv>

namespace standin {

bool Call::has(std::string_view key) const
{
    // A parameter sent with an empty value counts as present. The key is copied because the map
    // compares only with std::string.
    return params.find(std::string(key)) != params.end();
}

std::optional<std::string> Call::param(std::string_view key) const
{
    auto it = params.find(std::string(key));
    if (it == params.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::int64_t> Call::intParam(std::string_view key) const
{
    auto it = params.find(std::string(key));
    if (it == params.end() || it->second.empty())
        return std::nullopt;
    const std::string& text = it->second;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12abc" stops at the "a" and gives none, as do "+5", "
    // 5" and a value beyond 64 bits. "-5" is accepted.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::int64_t Call::perPage() const
{
    auto value = intParam("per_page").value_or(0);
    // Malformed and negative values fall back like missing ones: "abc" and "-5" both give 30.
    return value > 0 ? value : 30;
}

std::int64_t Call::page() const
{
    auto value = intParam("page").value_or(0);
    return value > 0 ? value : 1;
}

const UploadedFile* Call::file(std::string_view name) const
{
    // The first part wins when two share a name. The pointer refers into `files`, so it lasts only
    // while that vector is unchanged.
    for (const auto& f : files) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

Answer Answer::ok(nlohmann::json data)
{
    Answer answer;
    answer.kind = Kind::Success;
    // Anything but an object becomes an empty one, since serialise() adds "result" by key, which
    // throws on an array or a string.
    answer.data = data.is_object() ? std::move(data) : nlohmann::json::object();
    return answer;
}

Answer Answer::failure(int status, std::string message, int httpStatus)
{
    Answer answer;
    answer.kind = Kind::Failure;
    answer.status = status;
    answer.error = std::move(message);
    answer.httpStatus = httpStatus;
    return answer;
}

Answer Answer::unsaved()
{
    return failure(500, "未能保存，请重试", 500);
}

Answer Answer::raw(std::string contentType, std::string body, int httpStatus)
{
    return raw(std::move(contentType), std::make_shared<const std::string>(std::move(body)), httpStatus);
}

Answer Answer::raw(std::string contentType, std::shared_ptr<const std::string> body, int httpStatus)
{
    Answer answer;
    answer.kind = Kind::Raw;
    answer.contentType = std::move(contentType);
    answer.body = std::move(body);
    answer.httpStatus = httpStatus;
    return answer;
}

Answer Answer::rawFile(std::string contentType, std::shared_ptr<const FileBody> file)
{
    Answer answer;
    answer.kind = Kind::Raw;
    answer.contentType = std::move(contentType);
    answer.file = std::move(file);
    return answer;
}

Answer Answer::finishedLater(std::function<Answer()> make)
{
    Answer answer;
    // The kind stays Success with empty data, so the real answer exists only once made() has run
    // the function.
    answer.later = std::move(make);
    return answer;
}

std::string Answer::serialise() const
{
    switch (kind) {
    case Kind::Raw:
        // A file takes precedence over `body`; with neither, the result is empty.
        if (file)
            return file->head(static_cast<std::size_t>(file->size()));
        return body ? *body : std::string();
    case Kind::Failure: {
        nlohmann::json envelope = { { "result", "failure" }, { "status", status }, { "error", error } };
        // A message that repeats a parameter may carry what is not UTF-8: replaced, not thrown on.
        return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    case Kind::Success:
        break;
    }
    // Works on a copy, so the answer keeps its data; a "result" key the handler set is
    // overwritten.
    nlohmann::json envelope = data;
    envelope["result"] = "ok";
    // Invalid UTF-8 from user input is replaced rather than thrown on.
    return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OperationTable::add(std::string version, std::string path, Handler handler, Access access, SignIn signIn, Preparation prepare)
{
    // One slash is dropped at the join, so "v1/" and "/user/login" are stored as "v1/user/login".
    // find() trims nothing and needs both parts without these slashes.
    if (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    if (!version.empty() && version.back() == '/')
        version.pop_back();
    m_operations[version + "/" + path] = Operation { std::move(handler), access, signIn, std::move(prepare) };
}

void OperationTable::add(std::initializer_list<std::string> versions, std::string path, Handler handler,
    Access access, SignIn signIn)
{
    for (const auto& version : versions)
        add(version, path, handler, access, signIn);
}

void OperationTable::addResource(std::string prefix, Handler handler)
{
    if (prefix.empty() || prefix.front() != '/')
        prefix.insert(prefix.begin(), '/');
    m_resources[prefix] = Operation { std::move(handler), Access::Reads, SignIn::Optional };
}

const Operation* OperationTable::find(std::string_view version, std::string_view path) const
{
    std::string key;
    key.reserve(version.size() + path.size() + 1);
    key.append(version).append("/").append(path);
    auto it = m_operations.find(key);
    return it == m_operations.end() ? nullptr : &it->second;
}

std::pair<const Operation*, std::string> OperationTable::findResource(std::string_view urlPath) const
{
    const Operation* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, operation] : m_resources) {
        // With "/images/" and "/images/avatar/" registered, "/images/avatar/7.png" matches both;
        // 15 characters beat 8 and the remainder is "7.png". An address shorter than the prefix is
        // compared whole and fails.
        if (urlPath.substr(0, prefix.size()) == prefix && prefix.size() > bestLength) {
            best = &operation;
            bestLength = prefix.size();
        }
    }
    if (!best)
        return { nullptr, {} };
    return { best, std::string(urlPath.substr(bestLength)) };
}

std::vector<std::string> OperationTable::paths() const
{
    std::vector<std::string> result;
    // The map's key order makes the list sorted; resources are left out.
    for (const auto& [key, operation] : m_operations)
        result.push_back(key);
    return result;
}

} // namespace standin
