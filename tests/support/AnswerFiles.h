#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// The service's answers as JSON files, one per operation, as the screen tests read them: the files
// of tests/data/answers, named by the rule of kit::AnswerFileNames (<operation path>.json, variants
// as <operation path>@<variant>.json beside it). The plain file is what an operation answers unless
// a test picks a variant by name. Files are read once per process; everything here is thread-safe.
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
