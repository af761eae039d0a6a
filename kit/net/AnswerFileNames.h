#pragma once

#include "kit/base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The rule that names the service's answers as files, the one place it is written in code:
//   <folder>/<operation path>.json            the operation's answer
//   <folder>/<operation path>@<variant>.json  a named variant of it, beside it
// The operation path is the request's path below the API root and its version folder, without the
// query: ".../v2/example/news?page=1" is "example/news", answered by "example/news.json";
// "example/news@page2" names "example/news@page2.json". An answer name is made of path segments of
// letters, digits, "_", "-" and "." (no "." or ".." segment), then optionally "@" and a variant of
// letters, digits, "_" and "-". The project keeps its answers in tests/data/answers: the screen
// tests read them (testsupport::AnswerFiles) and the screen viewer serves them
// (AnswerFileTransport). Pure functions; any thread.
class AnswerFileNames {
public:
    // Whether the rule allows the name.
    static bool isValid(std::string_view name);
    // The file of an answer name in the folder; an error for a name the rule does not allow.
    static Result<std::filesystem::path> pathIn(const std::filesystem::path& folder, std::string_view name);
    // The operation path of a call's URL: below the API root (which ends in "/"), without the first
    // folder when it is a version ("v" and digits) and without the query or fragment. None for a
    // URL outside the root or with nothing below it.
    static std::optional<std::string> operationPath(std::string_view url, std::string_view apiRoot);
    // The project's answer files, found the way the resources are: $KAXOLIN_ANSWERS when set, else
    // "answers" beside the executable when present, else the source tree's tests/data/answers.
    static std::filesystem::path projectDirectory();
};

}
