#pragma once

#include "kit/base/Bytes.h"
#include "kit/base/Json.h"
#include "kit/base/Result.h"
#include "tests/support/ScriptedTransport.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One change to a JSON document: the value at `pointer` (a JSON Pointer: "/data/list/0/status";
// "-" as the last step appends to an array) becomes `value`, written as JSON text ("3", "\"2-1\"",
// "null", "{}"); the value `undefined` (no JSON text) removes the member or element instead. The
// pointer's parent must exist, and so must the target of a removal or of an array index.
struct JsonChange {
    std::string pointer;
    std::string value;
};
using JsonChanges = std::vector<JsonChange>;

// A text as a JSON string, quoted and escaped, for a change's value.
std::string jsonString(std::string_view text);

// The document with the changes made in turn; an error that begins with `what` (the document's
// name) and names the pointer at fault.
kit::Result<kit::Json> jsonWith(kit::Json document, const JsonChanges& changes, const std::string& what);

// The answer file `name` (as ScriptedTransport::Answer::file reads it) with the changes made in turn:
//     transport->on("race/view", answerWith("race/view", { { "/race/status", "3" } }));
// No changes give the file as it is, byte for byte. A bad pointer or value fails the running test
// with a message that names the file and the pointer, and answers with a transport failure.
kit::ScriptedTransport::Answer answerWith(std::string_view name, const JsonChanges& changes, int status = 200);

// The value at `part` ("" for the whole file) of the answer file `name`, with the changes (pointers
// within the part) made in turn, for a model a test makes itself:
//     ResNews::initWithDictionary(*answerPart("dongtai/hot", "/dongtai/0", { { "/title", "\"\"" } }))
// A bad part, pointer or value fails the running test as answerWith does, and gives null.
std::shared_ptr<const kit::Json> answerPart(std::string_view name, std::string_view part, const JsonChanges& changes = {});

}
