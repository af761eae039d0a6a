/*
 * Checks answer names, builds their .json paths and cuts request URLs down to operation paths. An
 * operation path can serve directly as an answer name, but operationPath only trims text, so
 * pathIn runs isValid before it joins a name to the folder. The functions share no state, and only
 * projectDirectory consults the environment and the file system.
 */
#include "kit/net/AnswerFileNames.h"

#include <cstdlib>
#include <system_error>

namespace kit {

namespace {

bool isNameCharacter(char c, bool dotAllowed)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || (dotAllowed && c == '.');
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

}

bool AnswerFileNames::isValid(std::string_view name)
{
    // The name splits at the first "@". A second one ends up in the variant and is refused there,
    // since "@" is not a name character.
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
    // The "<=" catches a trailing slash: for "a/" the second round starts at 2, the path's size,
    // and finds an empty segment, which is refused.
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

Result<std::filesystem::path> AnswerFileNames::pathIn(const std::filesystem::path& folder, std::string_view name)
{
    if (!isValid(name))
        return Error { "AnswerFiles", 1, "\"" + std::string(name) + "\" is not an answer name (<operation path>[@<variant>])" };
    return folder / (std::string(name) + ".json");
}

std::optional<std::string> AnswerFileNames::operationPath(std::string_view url, std::string_view apiRoot)
{
    if (apiRoot.empty() || url.substr(0, apiRoot.size()) != apiRoot)
        return std::nullopt;
    std::string_view path = url.substr(apiRoot.size());
    path = path.substr(0, path.find_first_of("?#"));
    // A version folder is dropped only when a slash follows it: "v2/example/news" becomes
    // "example/news", while a lone "v2" stays as the operation path.
    if (auto slash = path.find('/'); slash != std::string_view::npos && isVersionFolder(path.substr(0, slash)))
        path = path.substr(slash + 1);
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty())
        return std::nullopt;
    return std::string(path);
}

std::filesystem::path AnswerFileNames::projectDirectory()
{
    if (const char* env = std::getenv("KAXOLIN_ANSWERS"); env && *env)
        return env;
    // With the error code, a failed lookup falls through to the built-in directory instead of
    // throwing.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "answers";
        if (std::filesystem::is_directory(beside, ec))
            return beside;
    }
    return KAXOLIN_ANSWERS_DIR;
}

}
