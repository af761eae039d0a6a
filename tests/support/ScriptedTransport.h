#pragma once

#include "kit/net/HttpTransport.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// An in-process transport for tests of the layers above the HTTP client. It records every call and
// answers as the test says: at once, after a delay of run-loop time, never, with a transport error,
// or from the answer files of tests/data/answers. Answers are delivered from the main run loop (as tasks or timers), so they arrive while
// the test runs the loop (runPending, advance, runUntil).
class ScriptedTransport final : public HttpTransport, public std::enable_shared_from_this<ScriptedTransport> {
public:
    struct Answer {
        int status = 200;
        HttpHeaders headers;
        Bytes body;
        std::optional<Error> error; // a transport failure instead of an answer
        double delay = 0; // run-loop seconds before the answer
        bool never = false; // the call stays open until cancelled or answered by respond()
        bool unknownLength = false; // progress reports the length as unknown (-1)

        static Answer json(std::string_view text, int status = 200);
        // The JSON answer of an answer file (testsupport::AnswerFiles: "example/news" is
        // tests/data/answers/example/news.json, "example/news@page2" a variant beside it), read
        // once. A name the rule refuses, a missing or unreadable file or one that is not JSON fails
        // the running test, naming the file, and answers with a transport failure.
        static Answer file(std::string_view name, int status = 200);
        static Answer text(std::string_view text, std::string contentType, int status = 200);
        static Answer failure(URLError code);
        static Answer silence();
        Answer after(double seconds) const;
    };

    struct Call {
        HttpRequest request;
        bool answered = false;
        bool cancelled = false;

        const std::string& method() const { return request.method; }
        const std::string& url() const { return request.url; }
        std::string bodyText() const { return toString(request.body); }
        std::optional<std::string> header(std::string_view name) const { return request.headers.value(name); }
    };

    static std::shared_ptr<ScriptedTransport> create();

    // Answers for calls whose URL contains `urlPart`; several for the same part are used in turn and
    // the last stays for later calls until another is added. The part added last wins when several
    // match.
    void on(std::string urlPart, Answer answer);
    // Calls that no rule matches and whose operation path (below `apiRoot` and its version folder)
    // has an answer file are answered with that file; none turns this off. Without it, or for a path
    // without a file, the default answer applies.
    void answerFromFiles(std::optional<std::string> apiRoot);
    // The answer for calls that no rule (and no answer file) matches; without one they stay open.
    void setDefaultAnswer(std::optional<Answer> answer);

    // Answers an open call now (by its index in calls()).
    void respond(size_t index, Answer answer);
    // Cancels every call still open (their ends arrive from the run loop), so a test that ends with
    // a request in flight leaves no screen held by its callbacks.
    void cancelOpenCalls();

    std::vector<Call> calls() const;
    size_t callCount() const;
    Call call(size_t index) const;
    Call lastCall() const;

    std::shared_ptr<TransportTask> start(HttpRequest request, Callbacks callbacks) override;

    class Task;

private:
    ScriptedTransport() = default;
    std::optional<Answer> answerFor(const std::string& url);
    void deliver(const std::shared_ptr<Task>& task, Answer answer);

    mutable std::mutex m_mutex;
    struct Rule {
        std::string urlPart;
        std::vector<Answer> answers;
        bool lastUsed = false; // the one answer left has been given at least once
    };
    std::vector<Rule> m_rules; // guarded
    std::optional<Answer> m_defaultAnswer; // guarded
    std::optional<std::string> m_filesApiRoot; // guarded
    std::vector<Call> m_calls; // guarded
    std::vector<std::shared_ptr<Task>> m_tasks; // guarded, by call index
};

}
