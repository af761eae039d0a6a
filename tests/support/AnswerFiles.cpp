/*
 * Turns stored JSON answer files into bytes, edited documents or scripted transport answers for
 * tests. read() resolves a name to a path and serves the bytes from a process-wide cache that
 * load() fills; changedAnswer() parses those bytes, picks out a part and hands it to jsonWith()
 * for the edits. Errors travel up as kit::Result values until answerWith() and answerPart(), which
 * turn them into a gtest failure plus a fallback return value.
 */
#include "tests/support/AnswerFiles.h"

#include "kit/base/Json.h"
#include "kit/net/AnswerFileNames.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace testsupport {

namespace {

constexpr const char* ErrorDomain = "AnswerFiles";

kit::Error error(const std::string& message)
{
    return kit::Error { ErrorDomain, 1, message };
}

// What each file gave when it was first asked for, kept for the process: the files do not change
// while tests run, and a missing one stays missing.
std::mutex g_cacheMutex;
// Returns the map without taking the lock: the caller must hold g_cacheMutex for as long as it
// uses the reference, as read() does.
std::map<std::filesystem::path, kit::Result<kit::Bytes>>& cache()
{
    static std::map<std::filesystem::path, kit::Result<kit::Bytes>> files;
    return files;
}

kit::Result<kit::Bytes> load(const std::filesystem::path& file)
{
    // With an error_code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return error("answer file " + file.string() + " does not exist");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying through rdbuf() leaves the state of `in` alone, so what shows here is an open that
    // failed.
    if (!in.good() && !in.eof())
        return error("answer file " + file.string() + " cannot be read");
    std::string body = text.str();
    // The parsed value is dropped and the raw text kept; changedAnswer() parses it again to get a
    // document of its own to edit.
    if (auto json = kit::parseJson(body); !json)
        return error("answer file " + file.string() + " is not JSON: " + json.error().message.value_or(""));
    return kit::toBytes(body);
}

// The answer file `name` as JSON with `part` taken and the changes made; an error naming the file
// and the pointer at fault.
kit::Result<kit::Json> changedAnswer(std::string_view name, std::string_view part, const JsonChanges& changes)
{
    auto bytes = AnswerFiles::read(name);
    if (!bytes)
        return bytes.error();
    // pathFor() can be dereferenced unchecked: read() has just succeeded for the same name, which
    // it does only when the path resolves.
    std::string file = "answer file " + AnswerFiles::pathFor(name)->string();
    auto json = kit::parseJson(kit::toString(*bytes));
    if (!json)
        return error(file + " is not JSON");
    kit::Json document = std::move(json).value();
    if (part.empty())
        return jsonWith(std::move(document), changes, file);
    kit::Json::json_pointer at;
    // The constructor throws for text that is not a pointer, such as "list/0" without the leading
    // "/". It is turned into an error value here, like the other failures.
    try {
        at = kit::Json::json_pointer(std::string(part));
    } catch (const nlohmann::json::exception& e) {
        return error(file + ": \"" + std::string(part) + "\" is not a JSON pointer (" + e.what() + ")");
    }
    // Asked first because at() would throw for a missing part.
    if (!document.contains(at))
        return error(file + " has nothing at \"" + std::string(part) + "\"");
    return jsonWith(kit::Json(document.at(at)), changes, file + " at \"" + std::string(part) + "\"");
}

}

std::string jsonString(std::string_view text)
{
    // The text becomes a JSON string value first, so the serializer does the quoting and escaping.
    return kit::toJsonText(kit::Json(std::string(text)));
}

// Each change works on what the earlier ones left, so array indexes shift: removing "/list/0"
// twice takes out the first two elements. The document is a copy owned by this function, and an
// error midway discards it half changed.
kit::Result<kit::Json> jsonWith(kit::Json document, const JsonChanges& changes, const std::string& what)
{
    for (const auto& change : changes) {
        std::string where = what + ", change at \"" + change.pointer + "\": ";
        kit::Json::json_pointer pointer;
        try {
            pointer = kit::Json::json_pointer(change.pointer);
        } catch (const nlohmann::json::exception& e) {
            return error(where + "not a JSON pointer (" + e.what() + ")");
        }
        // An empty pointer has no last step, and back() below would throw for it.
        if (pointer.empty())
            return error(where + "the pointer names the whole document");
        std::string last = pointer.back();
        // "/data/list/0" splits into the parent "/data/list" and the last step "0". For "/title"
        // the parent is the empty pointer, which is the document itself.
        auto parentPointer = pointer.parent_pointer();
        if (!document.contains(parentPointer))
            return error(where + "nothing at \"" + parentPointer.to_string() + "\"");
        kit::Json& parent = document.at(parentPointer);
        if (!parent.is_object() && !parent.is_array())
            return error(where + "\"" + parentPointer.to_string() + "\" is neither an object nor an array");
        std::optional<size_t> index;
        // An index is set only for an existing element written in plain decimal: in an array of 3,
        // "2" gives 2, while "3", "02" and "-" give none. The limit of nine digits keeps
        // std::stoul from overflowing. In an object, "0" stays a member name.
        if (parent.is_array() && !last.empty() && last.find_first_not_of("0123456789") == std::string::npos && (last.size() == 1 || last[0] != '0')
            && last.size() < 10 && std::stoul(last) < parent.size())
            index = std::stoul(last);
        // Handled before the parse, which would reject the word. Presence is checked for objects
        // too, since erase() by key does nothing for an absent member and the mistake would go
        // unnoticed.
        if (change.value == "undefined") {
            if (parent.is_object() && parent.contains(last))
                parent.erase(last);
            else if (index)
                parent.erase(*index);
            else
                return error(where + "nothing to remove");
            continue;
        }
        auto value = kit::parseJson(change.value);
        if (!value)
            return error(where + "the value is not JSON: " + change.value);
        // operator[] adds an absent member, so a change can bring in a new key. An array grows
        // only through "-"; any other step must name an existing element.
        if (parent.is_object())
            parent[last] = std::move(value).value();
        else if (last == "-")
            parent.push_back(std::move(value).value());
        else if (index)
            parent[*index] = std::move(value).value();
        else
            return error(where + "no element " + last + " in an array of " + std::to_string(parent.size()));
    }
    return document;
}

kit::ScriptedTransport::Answer answerWith(std::string_view name, const JsonChanges& changes, int status)
{
    // Without changes the file is neither parsed nor checked here.
    if (changes.empty())
        return kit::ScriptedTransport::Answer::file(name, status);
    auto document = changedAnswer(name, "", changes);
    if (!document) {
        ADD_FAILURE() << document.error().message.value_or("answer file") << " (answer \"" << name << "\")";
        // The transport error carries the same message, so the code that handles the failed call
        // also sees which file was at fault.
        auto answer = kit::ScriptedTransport::Answer::failure(kit::URLError::ResourceUnavailable);
        answer.error->message = document.error().message;
        return answer;
    }
    return kit::ScriptedTransport::Answer::json(kit::toJsonText(*document), status);
}

std::shared_ptr<const kit::Json> answerPart(std::string_view name, std::string_view part, const JsonChanges& changes)
{
    auto document = changedAnswer(name, part, changes);
    if (!document) {
        ADD_FAILURE() << document.error().message.value_or("answer file") << " (answer \"" << name << "\")";
        // A pointer to a JSON null, not a null pointer, so a caller that dereferences the result
        // at once still can.
        return std::make_shared<const kit::Json>();
    }
    return std::make_shared<const kit::Json>(std::move(document).value());
}

std::filesystem::path AnswerFiles::directory()
{
    return SourceTree::testData() / "answers";
}

kit::Result<std::filesystem::path> AnswerFiles::pathFor(std::string_view name)
{
    return kit::AnswerFileNames::pathIn(directory(), name);
}

std::optional<std::string> AnswerFiles::operationPath(std::string_view url, std::string_view apiRoot)
{
    return kit::AnswerFileNames::operationPath(url, apiRoot);
}

bool AnswerFiles::exists(std::string_view name)
{
    auto file = pathFor(name);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

kit::Result<kit::Bytes> AnswerFiles::read(std::string_view name)
{
    auto file = pathFor(name);
    if (!file)
        return file.error();
    // Held during load() as well, so threads asking for the same file at once read it a single
    // time and the later ones find the entry. Failed loads are stored like good ones.
    std::lock_guard lock(g_cacheMutex);
    auto& files = cache();
    auto it = files.find(*file);
    if (it == files.end())
        it = files.emplace(*file, load(*file)).first;
    // The result is copied out while the lock is still held; callers get no reference into the
    // map.
    return it->second;
}

}
