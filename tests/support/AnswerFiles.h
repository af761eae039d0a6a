#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// The service's answers as JSON files, one per operation, for screen tests and for the local
// stand-in of the service. The rule, the one place it is written in code:
//   tests/data/answers/<operation path>.json            the operation's answer
//   tests/data/answers/<operation path>@<variant>.json  a named variant of it, beside it
// The operation path is the request's path below the API root and its version folder, without the
// query: ".../v2/example/news?page=1" is "example/news", answered by "example/news.json";
// "example/news@page2" names "example/news@page2.json". An answer name is made of path segments of
// letters, digits, "_", "-" and "." (no "." or ".." segment), then optionally "@" and a variant of
// letters, digits, "_" and "-". The plain file is what an operation answers unless a test or a run
// picks a variant by name. Files are read once per process; everything here is thread-safe.
class AnswerFiles {
public:
    // tests/data/answers of the source tree.
    static std::filesystem::path directory();
    // The file of an answer name; an error for a name the rule does not allow.
    static kit::Result<std::filesystem::path> pathFor(std::string_view name);
    // The operation path of a call's URL: below the API root (which ends in "/"), without the first
    // folder when it is a version ("v" and digits) and without the query or fragment. None for a
    // URL outside the root or with nothing below it.
    static std::optional<std::string> operationPath(std::string_view url, std::string_view apiRoot);
    // Whether the name is allowed and its file exists.
    static bool exists(std::string_view name);
    // The file's bytes, checked to be JSON; an error that names the file and says what is wrong
    // (a name the rule does not allow, a missing or unreadable file, text that is not JSON).
    static kit::Result<kit::Bytes> read(std::string_view name);
};

}
