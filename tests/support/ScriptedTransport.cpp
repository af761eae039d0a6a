/*
 * Plays the server for the HTTP client: it records each request and answers it from rules, answer
 * files or a default, tried in that order. start() picks the answer at once and deliver() hands it
 * to the main loop, so no callback runs until that loop does. A call with no answer stays open
 * until respond() or a cancel ends it. m_calls and m_tasks grow together, so one index names a
 * call in both, and m_mutex guards them along with the rules.
 */
#include "tests/support/ScriptedTransport.h"

#include "kit/base/RunLoop.h"
#include "kit/net/URLErrors.h"
#include "tests/support/AnswerFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kit {

// Holds the transport weakly because the transport keeps its tasks in m_tasks; owning pointers
// both ways would keep both alive for good.
class ScriptedTransport::Task final : public TransportTask, public std::enable_shared_from_this<Task> {
public:
    Task(std::weak_ptr<ScriptedTransport> transport, size_t index, std::string url, Callbacks callbacks)
        : m_transport(std::move(transport))
        , m_index(index)
        , m_url(std::move(url))
        , m_callbacks(std::move(callbacks))
    {
    }

    const std::string& url() const { return m_url; }

    // A call already answered is not marked cancelled. The completion is posted to the main loop
    // instead of being run inside cancel().
    void cancel() override
    {
        if (auto transport = m_transport.lock()) {
            std::lock_guard lock(transport->m_mutex);
            if (!transport->m_calls[m_index].answered)
                transport->m_calls[m_index].cancelled = true;
        }
        auto self = shared_from_this();
        RunLoop::main().post([self] { self->complete(urlError(URLError::Cancelled)); });
    }

    void complete(Result<HttpAnswer> result, int64_t expected = -1)
    {
        std::function<void(Result<HttpAnswer>)> completion;
        std::function<void(int64_t, int64_t)> progress;
        {
            // The callbacks are moved out under the lock, so whichever of an answer and a cancel
            // gets here first uses them, and the other finds none and returns. They run with no
            // lock held, which lets a handler start or cancel calls.
            std::lock_guard lock(m_mutex);
            completion = std::move(m_callbacks.completion);
            progress = std::move(m_callbacks.progress);
            m_callbacks = {};
        }
        if (!completion)
            return;
        // An error that means cancelled does not count as an answer.
        if (auto transport = m_transport.lock(); transport && !(!result.ok() && result.error().isCancelled())) {
            std::lock_guard lock(transport->m_mutex);
            transport->m_calls[m_index].answered = true;
        }
        // Progress is reported once with the whole body: 20 bytes give (20, 20), or (20, -1) when
        // the length is unknown.
        if (result.ok() && progress && !result.value().body.empty())
            progress(static_cast<int64_t>(result.value().body.size()), expected);
        completion(std::move(result));
    }

private:
    std::weak_ptr<ScriptedTransport> m_transport;
    size_t m_index;
    const std::string m_url;
    std::mutex m_mutex;
    Callbacks m_callbacks; // guarded
};

ScriptedTransport::Answer ScriptedTransport::Answer::json(std::string_view text, int status)
{
    return Answer::text(text, "application/json", status);
}

ScriptedTransport::Answer ScriptedTransport::Answer::text(std::string_view text, std::string contentType, int status)
{
    Answer a;
    a.status = status;
    a.headers.set("Content-Type", std::move(contentType));
    a.body = toBytes(text);
    return a;
}

// An unreadable file fails the test and also yields a failure answer with the same message, so the
// request still ends instead of staying open.
ScriptedTransport::Answer ScriptedTransport::Answer::file(std::string_view name, int status)
{
    auto body = testsupport::AnswerFiles::read(name);
    if (!body) {
        ADD_FAILURE() << body.error().message.value_or("answer file") << " (answer \"" << name << "\")";
        Answer a = Answer::failure(URLError::ResourceUnavailable);
        a.error->message = body.error().message;
        return a;
    }
    Answer a = Answer::json({}, status);
    a.body = std::move(body).value();
    return a;
}

ScriptedTransport::Answer ScriptedTransport::Answer::failure(URLError code)
{
    Answer a;
    a.error = urlError(code);
    return a;
}

ScriptedTransport::Answer ScriptedTransport::Answer::silence()
{
    Answer a;
    a.never = true;
    return a;
}

ScriptedTransport::Answer ScriptedTransport::Answer::after(double seconds) const
{
    Answer a = *this;
    a.delay = seconds;
    return a;
}

std::shared_ptr<ScriptedTransport> ScriptedTransport::create()
{
    return std::shared_ptr<ScriptedTransport>(new ScriptedTransport);
}

// Answers for one part queue up. After on("x", A) and on("x", B), the first call gets A and later
// ones get B; once B has been given out, on("x", C) replaces it instead of queueing behind it.
void ScriptedTransport::on(std::string urlPart, Answer answer)
{
    std::lock_guard lock(m_mutex);
    for (auto& rule : m_rules) {
        if (rule.urlPart == urlPart) {
            if (rule.lastUsed)
                rule.answers.clear();
            rule.answers.push_back(std::move(answer));
            rule.lastUsed = false;
            return;
        }
    }
    m_rules.push_back(Rule { std::move(urlPart), { std::move(answer) } });
}

void ScriptedTransport::answerFromFiles(std::optional<std::string> apiRoot)
{
    std::lock_guard lock(m_mutex);
    m_filesApiRoot = std::move(apiRoot);
}

void ScriptedTransport::setDefaultAnswer(std::optional<Answer> answer)
{
    std::lock_guard lock(m_mutex);
    m_defaultAnswer = std::move(answer);
}

// Rules are searched from the newest back, so a later, narrower rule can override a broad one;
// adding to an existing part keeps that rule's old place. A rule's last answer is not removed
// here, so front() is valid.
std::optional<ScriptedTransport::Answer> ScriptedTransport::answerFor(const std::string& url)
{
    // Called with m_mutex held.
    for (auto it = m_rules.rbegin(); it != m_rules.rend(); ++it) {
        if (url.find(it->urlPart) == std::string::npos)
            continue;
        Answer answer = it->answers.front();
        if (it->answers.size() > 1)
            it->answers.erase(it->answers.begin());
        else
            it->lastUsed = true;
        return answer;
    }
    if (m_filesApiRoot) {
        if (auto path = testsupport::AnswerFiles::operationPath(url, *m_filesApiRoot); path && testsupport::AnswerFiles::exists(*path))
            return Answer::file(*path);
    }
    return m_defaultAnswer;
}

std::shared_ptr<TransportTask> ScriptedTransport::start(HttpRequest request, Callbacks callbacks)
{
    std::shared_ptr<Task> task;
    std::optional<Answer> answer;
    {
        std::lock_guard lock(m_mutex);
        size_t index = m_calls.size();
        answer = answerFor(request.url);
        task = std::make_shared<Task>(weak_from_this(), index, request.url, std::move(callbacks));
        // Moves the request, so the answer and the task had to take the URL first.
        m_calls.push_back(Call { std::move(request) });
        m_tasks.push_back(task);
    }
    if (answer)
        deliver(task, std::move(*answer));
    return task;
}

void ScriptedTransport::respond(size_t index, Answer answer)
{
    std::shared_ptr<Task> task;
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_tasks.size())
            return;
        task = m_tasks[index];
    }
    // Answering by hand overrides silence(), which deliver() would otherwise drop.
    answer.never = false;
    deliver(task, std::move(answer));
}

void ScriptedTransport::cancelOpenCalls()
{
    std::vector<std::shared_ptr<Task>> open;
    {
        std::lock_guard lock(m_mutex);
        for (size_t i = 0; i < m_tasks.size(); ++i)
            if (!m_calls[i].answered && !m_calls[i].cancelled)
                open.push_back(m_tasks[i]);
    }
    // Done after the lock is released, since cancel() takes m_mutex itself.
    for (auto& task : open)
        task->cancel();
}

void ScriptedTransport::deliver(const std::shared_ptr<Task>& task, Answer answer)
{
    if (answer.never)
        return;
    // The lambda owns the task and a copy of the answer, so both last until the loop gets to them.
    auto run = [task, answer] {
        if (answer.error) {
            task->complete(*answer.error);
            return;
        }
        HttpAnswer a;
        a.response.url = task->url();
        a.response.statusCode = answer.status;
        a.response.headers = answer.headers;
        a.body = answer.body;
        int64_t expected = answer.unknownLength ? -1 : static_cast<int64_t>(answer.body.size());
        // A Content-Length given by the test is kept, even if it differs from the body size passed
        // as the expected length.
        if (!answer.unknownLength && !a.response.headers.contains("Content-Length"))
            a.response.headers.set("Content-Length", std::to_string(answer.body.size()));
        task->complete(std::move(a), expected);
    };
    if (answer.delay > 0)
        RunLoop::main().afterDelay(answer.delay, std::move(run));
    else
        RunLoop::main().post(std::move(run));
}

std::vector<ScriptedTransport::Call> ScriptedTransport::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

size_t ScriptedTransport::callCount() const
{
    std::lock_guard lock(m_mutex);
    return m_calls.size();
}

ScriptedTransport::Call ScriptedTransport::call(size_t index) const
{
    std::lock_guard lock(m_mutex);
    return m_calls.at(index);
}

// Needs at least one recorded call, whereas call() throws std::out_of_range for a bad index.
ScriptedTransport::Call ScriptedTransport::lastCall() const
{
    std::lock_guard lock(m_mutex);
    return m_calls.back();
}

}
