/*
 * Answers HTTP calls from JSON files on disk. start hands back a task at once and posts the work
 * to the main run loop, where the URL becomes an operation path, then an answer name, then a file
 * whose bytes form the body. A failure along that path becomes a JSON envelope rather than a
 * transport error, so the task completes with an error only through cancel. The chosen names and
 * each task's callbacks have their own mutex, and callbacks run outside it.
 */
#include "kit/net/AnswerFileTransport.h"

#include "kit/base/RunLoop.h"
#include "kit/net/AnswerFileNames.h"
#include "kit/net/URLErrors.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace kit {

namespace {

constexpr int OkStatus = 200;
// The service's status of an unknown operation, in its failure envelope.
constexpr int NotFoundStatus = 404;

// A call of this transport: answered once, on a turn of the main run loop, unless cancelled first.
class AnswerFileTask final : public TransportTask {
public:
    explicit AnswerFileTask(HttpTransport::Callbacks callbacks)
        : m_callbacks(std::move(callbacks))
    {
    }

    // Runs the completion on the cancelling thread, before cancel returns, if the task has not
    // completed yet.
    void cancel() override { complete(urlError(URLError::Cancelled)); }

    void complete(Result<HttpAnswer> result)
    {
        std::function<void(Result<HttpAnswer>)> completion;
        std::function<void(int64_t, int64_t)> progress;
        {
            // Whoever takes the callbacks first, the answer or a cancel, is the one that reports;
            // the other finds an empty completion and returns. They are called after the lock is
            // released, so a callback may call cancel on this task without deadlocking.
            std::lock_guard lock(m_mutex);
            completion = std::move(m_callbacks.completion);
            progress = std::move(m_callbacks.progress);
            m_callbacks = {};
        }
        if (!completion)
            return;
        if (result.ok() && progress) {
            const auto size = static_cast<int64_t>(result.value().body.size());
            progress(size, size);
        }
        completion(std::move(result));
    }

private:
    std::mutex m_mutex;
    HttpTransport::Callbacks m_callbacks; // guarded
};

HttpAnswer jsonAnswer(int status, std::string body)
{
    HttpAnswer answer;
    answer.response.statusCode = status;
    answer.response.headers.set("Content-Type", "application/json");
    answer.response.headers.set("Content-Length", std::to_string(body.size()));
    answer.body = toBytes(body);
    return answer;
}

// The service's failure envelope, which the client shows with its error text.
HttpAnswer missing(const std::string& what)
{
    nlohmann::json envelope { { "result", "failure" }, { "status", NotFoundStatus }, { "error", "no sample answer: " + what } };
    return jsonAnswer(OkStatus, envelope.dump());
}

}

std::shared_ptr<AnswerFileTransport> AnswerFileTransport::create(std::filesystem::path folder, std::string apiRoot)
{
    // The constructor is private, so make_shared cannot reach it; start needs the shared_ptr owner
    // for shared_from_this.
    return std::shared_ptr<AnswerFileTransport>(new AnswerFileTransport(std::move(folder), std::move(apiRoot)));
}

AnswerFileTransport::AnswerFileTransport(std::filesystem::path folder, std::string apiRoot)
    : m_folder(std::move(folder))
    , m_apiRoot(std::move(apiRoot))
{
}

void AnswerFileTransport::answerInTurn(const std::string& operationPath, std::vector<std::string> names)
{
    std::lock_guard lock(m_mutex);
    // An empty list is erased, never stored, which nextName relies on when it takes front().
    if (names.empty())
        m_turns.erase(operationPath);
    else
        m_turns[operationPath] = std::move(names);
}

std::string AnswerFileTransport::nextName(const std::string& operationPath)
{
    std::lock_guard lock(m_mutex);
    auto it = m_turns.find(operationPath);
    if (it == m_turns.end())
        return operationPath;
    std::string name = it->second.front();
    // The last name stays for later calls: with "score" and "score@nothing", the first call gets
    // "score" and all later ones "score@nothing".
    if (it->second.size() > 1)
        it->second.erase(it->second.begin());
    return name;
}

HttpAnswer AnswerFileTransport::answerFor(const std::string& url)
{
    auto operation = AnswerFileNames::operationPath(url, m_apiRoot);
    if (!operation)
        return missing(url + " is not an operation of " + m_apiRoot);
    // The turn is taken before the file is looked for, so a name whose file is absent still uses
    // up its turn.
    auto file = AnswerFileNames::pathIn(m_folder, nextName(*operation));
    if (!file)
        return missing(file.error().message.value_or(*operation));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec))
        return missing(file->string());
    std::ifstream in(*file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return missing(file->string());
    return jsonAnswer(OkStatus, std::move(body));
}

std::shared_ptr<TransportTask> AnswerFileTransport::start(HttpRequest request, Callbacks callbacks)
{
    auto task = std::make_shared<AnswerFileTask>(std::move(callbacks));
    // The captured pointers keep the transport and the task alive until this turn runs. A call
    // cancelled before then still reads its file and takes its turn, but its answer is dropped in
    // complete.
    RunLoop::main().post([self = shared_from_this(), task, url = std::move(request.url)] {
        HttpAnswer answer = self->answerFor(url);
        answer.response.url = url;
        task->complete(std::move(answer));
    });
    return task;
}

}
