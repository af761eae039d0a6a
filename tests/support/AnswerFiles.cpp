#include "tests/support/AnswerFiles.h"

#include "kit/base/Json.h"
#include "tests/support/SourceTree.h"

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace testsupport {

namespace {

constexpr const char* ErrorDomain = "AnswerFiles";

bool isNameCharacter(char c, bool dotAllowed)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || (dotAllowed && c == '.');
}

bool isValidName(std::string_view name)
{
    auto at = name.find('@');
    std::string_view path = name.substr(0, at);
    if (at != std::string_view::npos) {
        std::string_view variant = name.substr(at + 1);
        if (variant.empty())
            return false;
        for (char c : variant) {
            if (!isNameCharacter(c, false))
                return false;
        }
    }
    if (path.empty())
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment) {
            if (!isNameCharacter(c, true))
                return false;
        }
        start = end + 1;
    }
    return true;
}

bool isVersionFolder(std::string_view segment)
{
    if (segment.size() < 2 || segment[0] != 'v')
        return false;
    for (char c : segment.substr(1)) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

kit::Error error(const std::string& message)
{
    return kit::Error { ErrorDomain, 1, message };
}

// What each file gave when it was first asked for, kept for the process: the files do not change
// while tests run, and a missing one stays missing.
std::mutex g_cacheMutex;
std::map<std::filesystem::path, kit::Result<kit::Bytes>>& cache()
{
    static std::map<std::filesystem::path, kit::Result<kit::Bytes>> files;
    return files;
}

kit::Result<kit::Bytes> load(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return error("answer file " + file.string() + " does not exist");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof())
        return error("answer file " + file.string() + " cannot be read");
    std::string body = text.str();
    if (auto json = kit::parseJson(body); !json)
        return error("answer file " + file.string() + " is not JSON: " + json.error().message.value_or(""));
    return kit::toBytes(body);
}

}

std::filesystem::path AnswerFiles::directory()
{
    return SourceTree::testData() / "answers";
}

kit::Result<std::filesystem::path> AnswerFiles::pathFor(std::string_view name)
{
    if (!isValidName(name))
        return error("\"" + std::string(name) + "\" is not an answer name (<operation path>[@<variant>])");
    return directory() / (std::string(name) + ".json");
}

std::optional<std::string> AnswerFiles::operationPath(std::string_view url, std::string_view apiRoot)
{
    if (apiRoot.empty() || url.substr(0, apiRoot.size()) != apiRoot)
        return std::nullopt;
    std::string_view path = url.substr(apiRoot.size());
    path = path.substr(0, path.find_first_of("?#"));
    if (auto slash = path.find('/'); slash != std::string_view::npos && isVersionFolder(path.substr(0, slash)))
        path = path.substr(slash + 1);
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty())
        return std::nullopt;
    return std::string(path);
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
    std::lock_guard lock(g_cacheMutex);
    auto& files = cache();
    auto it = files.find(*file);
    if (it == files.end())
        it = files.emplace(*file, load(*file)).first;
    return it->second;
}

}
