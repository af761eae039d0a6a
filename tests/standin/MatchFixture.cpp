/*
 * Runs the match module's handlers without a server, doing the steps around them by hand. An
 * operation runs inside a storage change whose commit is waited for before its answer is returned,
 * so a later restart() can load what it stored.
 */
#include "tests/standin/MatchFixture.h"

#include <gtest/gtest.h>

namespace standintest {

void MatchFixture::SetUp()
{
    PlatformTest::SetUp();
    users.generate(seed, 5);
    storage.open({});
    context = std::make_unique<standin::Context>(clock, users, seed, &storage);
    module = std::make_unique<standin::MatchesModule>(*context);
    module->registerOperations(table);
    storage.beginChange();
    module->createTables();
    storage.waitFor(storage.endChange());
}

void MatchFixture::TearDown()
{
    // The module was built on *context, so it goes first.
    module.reset();
    context.reset();
    PlatformTest::TearDown();
}

standin::Answer MatchFixture::answer(const std::string& version, const std::string& path, std::map<std::string, std::string> params, std::optional<std::int64_t> user)
{
    standin::Call call;
    call.version = version;
    call.path = path;
    call.httpMethod = "GET";
    call.params = std::move(params);
    call.userId = user;
    call.now = clock.now();
    if (auto* operation = table.find(version, path)) {
        storage.beginChange();
        // made() runs whatever the handler left for later, so both parts fall inside the change.
        auto answer = operation->handler(call).made();
        if (auto ticket = storage.endChange()) {
            EXPECT_TRUE(storage.waitFor(ticket)) << storage.lastError();
        }
        return answer;
    }
    // Resources are looked up by path alone, with a leading slash, and their handler gets only the
    // rest of the path; no storage change is opened here.
    auto [resource, rest] = table.findResource("/" + path);
    if (!resource)
        return standin::Answer::notFound("no operation " + version + "/" + path);
    call.path = rest;
    return resource->handler(call);
}

nlohmann::json MatchFixture::call(const std::string& version, const std::string& path, std::map<std::string, std::string> params, std::optional<std::int64_t> user)
{
    return nlohmann::json::parse(answer(version, path, std::move(params), user).serialise());
}

void MatchFixture::step(double seconds)
{
    clock.step(seconds);
    module->advance(clock);
}

std::unique_ptr<standin::MatchesModule> MatchFixture::restart(standin::OperationTable& other)
{
    auto made = std::make_unique<standin::MatchesModule>(*context);
    made->registerOperations(other);
    // Flushed first so that load() reads the changes made so far; the old module stays alive
    // beside the new one.
    storage.flush();
    storage.read([&](standin::SqlConnection& connection) { made->load(connection); });
    return made;
}

}
