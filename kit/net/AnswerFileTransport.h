#pragma once

#include "kit/net/HttpTransport.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

// A transport that answers every call of the API from answer files (AnswerFileNames): by default
// the file of the call's operation path, or the answer names chosen for that operation, in turn.
// The screen viewer runs the app's screens on it, so that they load their sample contents through
// their ordinary requests. Each answer comes on a later turn of the main run loop, read from its
// file then: status 200, "application/json". A call without a file, or outside the API root, is
// answered with a 404 failure envelope whose error names the file it looked for, so the screen
// shows what is missing. Thread-safe.
class AnswerFileTransport final : public HttpTransport, public std::enable_shared_from_this<AnswerFileTransport> {
public:
    // The answers in `folder`, for calls below `apiRoot` (ending in "/").
    static std::shared_ptr<AnswerFileTransport> create(std::filesystem::path folder, std::string apiRoot);

    // The answers of an operation from now on: the named files in turn, the last one for every call
    // after ("score", then "score@nothing" for each update). No names: its plain file again.
    void answerInTurn(const std::string& operationPath, std::vector<std::string> names);

    std::shared_ptr<TransportTask> start(HttpRequest request, Callbacks callbacks) override;

private:
    AnswerFileTransport(std::filesystem::path folder, std::string apiRoot);
    // The answer name for a call to the operation (taking its turn); the operation path itself
    // when none was chosen.
    std::string nextName(const std::string& operationPath);
    HttpAnswer answerFor(const std::string& url);

    const std::filesystem::path m_folder;
    const std::string m_apiRoot;
    std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_turns; // guarded
};

}
