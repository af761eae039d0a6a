#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Clock;
class FileBody;
class OperationTable;
class SqlConnection;

// One file part of a multipart upload.
struct UploadedFile {
    std::string name; // the form field, such as "profile_photo"
    std::string filename;
    std::string contentType;
    std::string content; // the bytes as sent
};

// A picture of a call whose file its operation's preparation has kept (Uploads::keep) before the
// change that refers to it.
struct KeptPicture {
    std::string name; // the file's name, made of its content
    std::int64_t bytes = 0;
};

// One decoded call to the service, as a handler sees it. The server has already checked the
// token: `userId` is set only for a valid, unexpired one.
struct Call {
    std::string version; // "v1", "v2", "v3" (no slash)
    std::string path; // below the version, such as "user/login"
    std::string httpMethod; // "GET" or "POST"
    // The decoded query (GET) or form body (POST) parameters, including "token" and "request_time".
    std::map<std::string, std::string> params;
    std::optional<std::int64_t> userId;
    std::vector<UploadedFile> files;
    double now = 0; // the stand-in clock's time, seconds since 1970 (no time-zone shift)
    // The request's headers that matter to handlers ("X-APP-TYPE", "X-APP-VERSION", "X-DEVICE-ID").
    std::map<std::string, std::string> headers;
    // The call's pictures as its operation's preparation kept them, in the order the call carries
    // them (see Preparation).
    std::vector<KeptPicture> keptPictures;

    bool has(std::string_view key) const;
    // The parameter as sent, or none when it is missing.
    std::optional<std::string> param(std::string_view key) const;
    // The parameter as a whole decimal integer; none when missing or not an integer.
    std::optional<std::int64_t> intParam(std::string_view key) const;
    // The paging parameters of list operations: "per_page" (30 when missing or 0) and "page"
    // (1 when missing or 0).
    std::int64_t perPage() const;
    std::int64_t page() const;
    const UploadedFile* file(std::string_view name) const;
};

// What a handler gives back. Either a success whose fields sit beside "result" at the top level of
// the answer object, a failure in the service's envelope, or raw bytes (pictures, HTML pages).
struct Answer {
    enum class Kind { Success,
        Failure,
        Raw };
    Kind kind = Kind::Success;
    // Success: the answer object without "result" (the server adds "result": "ok").
    nlohmann::json data = nlohmann::json::object();
    // Failure: the envelope's "status" and "error"; httpStatus is the HTTP status line's code.
    int status = 0;
    std::string error;
    int httpStatus = 200;
    // Raw: the body and its content type. Also usable by a success that was serialised ahead of
    // time (content type "application/json"): shared so a cached body is not copied per call.
    std::string contentType;
    std::shared_ptr<const std::string> body;
    // Raw: the same bytes compressed with gzip, when the server has made them (kept answers);
    // sent with "Content-Encoding: gzip" to clients that accept it.
    std::shared_ptr<const std::string> gzipBody;
    // Raw: a body sent from its file (an uploaded picture), instead of `body`.
    std::shared_ptr<const FileBody> file;
    // Work that finishes the answer once the world lock is let go (and, for a change, once the
    // change is committed): what the handler took of the world it carries along, and the costly
    // writing (a bought tip's match, the live feed) is then not done while every other call waits.
    // Null for an answer made at once.
    std::function<Answer()> later;
    // The answer shows the world as it stood in an earlier second than the call's (the live feed
    // kept while the next one is written): the server never keeps it for the calls of the call's
    // second (AnswerCache), which would otherwise be given something older than what others had.
    bool ofEarlierSecond = false;
    // The answer of a call that changed the world (or was let in to change it): the HTTP front
    // never refuses it for its budget, or the client would make the change again.
    bool ofChange = false;

    // A success: `data` must be a JSON object; its keys become the answer's top-level keys.
    static Answer ok(nlohmann::json data = nlohmann::json::object());
    // The service's failure envelope {"result":"failure","status":status,"error":message}.
    // HTTP status 200 unless given (the service answers its business errors with 200).
    static Answer failure(int status, std::string message, int httpStatus = 200);
    // A business error whose message is a key the app localises ("RACE_DELETED" and the like).
    static Answer business(std::string key) { return failure(999, std::move(key)); }
    // Bad or missing input: status 400 with a readable message.
    static Answer badInput(std::string message) { return failure(400, std::move(message)); }
    static Answer notFound(std::string message) { return failure(404, std::move(message)); }
    // A change that could not be kept (its commit failed, or a file of it could not be written: a
    // full disk): status 500, "未能保存，请重试".
    static Answer unsaved();
    // Raw bytes, such as a PNG or an HTML page.
    static Answer raw(std::string contentType, std::string body, int httpStatus = 200);
    static Answer raw(std::string contentType, std::shared_ptr<const std::string> body, int httpStatus = 200);
    // A file's bytes, sent from the file as the client takes them.
    static Answer rawFile(std::string contentType, std::shared_ptr<const FileBody> file);
    // An answer that `make` writes outside the world lock (see later).
    static Answer finishedLater(std::function<Answer()> make);
    // The answer itself, or the one `later` makes (a handler called directly, in tests).
    Answer made() const { return later ? later() : *this; }

    // The bytes the server writes for this answer (the envelope for Success and Failure; a file's
    // are read from it).
    std::string serialise() const;
};

using Handler = std::function<Answer(const Call&)>;

// The work a changing operation does before its change takes the world lock alone, so that no
// other call waits behind it: decoding what the call uploads and writing its files. It runs as a
// call that reads does (the world lock shared, after the sign-in check), must not change the world,
// and answers a failure to refuse the call, or a success whose `later` part then runs with no lock
// held. That part may refuse the call too, or leave what it made in the call (Call::keptPictures)
// for the handler, which checks again what the world allows and writes the rows. A later part
// that throws an error of the system (a file that cannot be written) answers Answer::unsaved().
using Preparation = std::function<Answer(Call&)>;

// Whether a handler changes state. Handlers that only read run concurrently with each other and
// must not change anything; handlers that change state, and the clock's simulation steps, run
// alone, and what they write is committed before their answer goes out. PostChanges: a GET reads,
// a POST changes (one path for a list and for adding to it).
enum class Access { Reads,
    Changes,
    PostChanges };

// How the server treats the call's "token" before the handler runs:
// - Optional: no token passes; an unknown token answers "INVALID_TOKEN", an expired one 401;
// - Required: as Optional, and a call without a token answers 401 too;
// - Unchecked: the handler sees every call (token renewal, sign-in); `Call::userId` is set only
//   for a valid token.
enum class SignIn { Optional,
    Required,
    Unchecked };

struct Operation {
    Handler handler;
    Access access = Access::Changes;
    SignIn signIn = SignIn::Optional;
    Preparation prepare; // none for most operations

    // Whether a call of it with `httpMethod` changes the world (Access).
    bool changes(std::string_view httpMethod) const { return access == Access::Changes || (access == Access::PostChanges && httpMethod == "POST"); }
};

// The operations of every module, by API version and path. Filled at start-up, read-only after.
class OperationTable {
public:
    // Registers a handler for "<version>/<path>" (version "v1", "v2" or "v3"; path without a
    // leading slash). A second registration of the same pair replaces the first.
    void add(std::string version, std::string path, Handler handler, Access access = Access::Changes,
        SignIn signIn = SignIn::Optional, Preparation prepare = {});
    // The same handler under several versions.
    void add(std::initializer_list<std::string> versions, std::string path, Handler handler,
        Access access = Access::Changes, SignIn signIn = SignIn::Optional);
    // A GET handler for every path below `prefix` (such as "/images/avatar/"): pictures and pages
    // outside the API. Call::path is the remainder after the prefix; no token check is made.
    void addResource(std::string prefix, Handler handler);

    const Operation* find(std::string_view version, std::string_view path) const;
    // The resource handler whose prefix starts `urlPath` (the longest), and the remainder.
    std::pair<const Operation*, std::string> findResource(std::string_view urlPath) const;
    // "v1/user/login" and the like, sorted: for listings and tests.
    std::vector<std::string> paths() const;

private:
    std::map<std::string, Operation, std::less<>> m_operations; // key "v1/user/login"
    std::map<std::string, Operation, std::less<>> m_resources; // key "/images/avatar/"
};

// A part of the stand-in's world (matches, community, ...). The server owns its modules; all their
// state is guarded by the server's world lock: a handler registered with Access::Reads must not
// change state, one with Access::Changes runs alone, and advance() runs alone.
class Module {
public:
    virtual ~Module() = default;
    // The key of this module's state in the data file ("matches", "community").
    virtual std::string name() const = 0;
    virtual void registerOperations(OperationTable& table) = 0;
    // What the module keeps of what users made (posts, follows, purchases...) lives in the
    // database: its tables, made in a new database; everything it holds written into them (the
    // sample world at the first start, or an imported state file); and its state read back from
    // them (at start, and after a change that could not be committed). Writes go to the context's
    // storage. Generated sample data that is made again from the seed may be left out.
    virtual void createTables() const { }
    virtual void writeAll() const { }
    virtual void load(SqlConnection&) { }
    // Reads the module's part of the state file of an earlier stand-in, after the module was made
    // from the same seed (imported into a new database at the first start).
    virtual void fromJson(const nlohmann::json&) { }
    // Moves the simulation on to the clock's now (live matches, settling tips). Called with the
    // world lock held exclusively before each call when the clock has moved, and by tests.
    virtual void advance(const Clock&) { }
    // Adds this module's keys to the signed-in user's own answer (login, refresh, registration):
    // "has_unread_notification", "has_unread_comment", "paihang" and the like. Called under the
    // world lock.
    virtual void describeSignedInUser(std::int64_t /*userId*/, nlohmann::json& /*session*/) const { }
    // Coins another module credited or charged (the daily check-in "qiandao", a bought match
    // analysis "buy_race"), for the module that keeps the coin ledger to record in the same change;
    // the user's coins already hold the new balance. Called under the world lock, held alone.
    virtual void recordCoinChange(std::int64_t /*userId*/, std::string_view /*tranType*/, std::int64_t /*amount*/, double /*now*/,
        std::int64_t /*raceId*/ = 0) { }
};

} // namespace standin
