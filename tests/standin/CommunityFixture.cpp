/*
 * Runs community and match operations in-process on a small generated world. A get or post goes
 * through answer, which finds the operation in the table, refuses a missing user where one is
 * required, lets the preparation run and then calls the handler; the result is serialised and
 * parsed again, so tests read the JSON text's content. Pictures and pages go through resource,
 * which has no user. The modules share one clock and context, and time moves when a test calls
 * step.
 */
#include "tests/standin/CommunityFixture.h"

namespace standintest {

void CommunityFixture::SetUp()
{
    PlatformTest::SetUp();
    users.generate(seed, 50);
    context = std::make_unique<standin::Context>(clock, users, seed);
    matches = std::make_unique<standin::MatchesModule>(*context);
    community = std::make_unique<standin::CommunityModule>(*context, *matches);
    matches->registerOperations(table);
    community->registerOperations(table);
}

void CommunityFixture::TearDown()
{
    // Taken down in the reverse order of SetUp: community was built from matches, and both from
    // the context.
    community.reset();
    matches.reset();
    context.reset();
    PlatformTest::TearDown();
}

standin::Answer CommunityFixture::answer(const std::string& path, std::map<std::string, std::string> params, std::optional<std::int64_t> user, const std::string& method)
{
    standin::Call call;
    call.version = "v1";
    call.path = path;
    call.httpMethod = method;
    call.params = std::move(params);
    call.userId = user;
    call.now = clock.now();
    auto* operation = table.find("v1", path);
    if (!operation)
        return standin::Answer::notFound("no operation v1/" + path);
    // The server's own check of operations that need a signed-in user.
    if (operation->signIn == standin::SignIn::Required && !user)
        return standin::Answer::failure(401, "LOGIN_REQUIRED", 401);
    // What the server does before a change: the operation's preparation (keeping uploaded pictures).
    if (operation->prepare) {
        auto prepared = operation->prepare(call).made();
        if (prepared.kind == standin::Answer::Kind::Failure)
            return prepared;
    }
    return operation->handler(call).made();
}

nlohmann::json CommunityFixture::get(const std::string& path, std::map<std::string, std::string> params, std::optional<std::int64_t> user)
{
    return nlohmann::json::parse(answer(path, std::move(params), user).serialise());
}

nlohmann::json CommunityFixture::post(const std::string& path, std::map<std::string, std::string> params, std::optional<std::int64_t> user)
{
    return nlohmann::json::parse(answer(path, std::move(params), user, "POST").serialise());
}

standin::Answer CommunityFixture::resource(const std::string& urlPath, std::map<std::string, std::string> params)
{
    // The lookup splits the address, and the handler gets the part in rest as its path.
    auto [operation, rest] = table.findResource(urlPath);
    if (!operation)
        return standin::Answer::failure(404, "No such address", 404);
    standin::Call call;
    call.path = rest;
    call.httpMethod = "GET";
    call.params = std::move(params);
    call.now = clock.now();
    return operation->handler(call);
}

void CommunityFixture::step(double seconds)
{
    // The clock moves first, so that both modules advance to the new time.
    clock.step(seconds);
    matches->advance(clock);
    community->advance(clock);
}

std::int64_t CommunityFixture::writer(int skip) const
{
    for (const auto* user : users.all()) {
        // The mobile is tested first, so only users with one use up skip: writer(1) passes over
        // the first and returns the second. With too few of them the result is 0.
        if (!user->mobile.empty() && skip-- == 0)
            return user->id;
    }
    return 0;
}

std::int64_t CommunityFixture::userWithoutMobile() const
{
    for (const auto* user : users.all()) {
        if (user->mobile.empty())
            return user->id;
    }
    return 0;
}

std::string failureOf(const nlohmann::json& answer)
{
    // An answer with no result member also reads as success.
    if (answer.value("result", "") != "failure")
        return "success";
    return std::to_string(answer.value("status", 0)) + " " + answer.value("error", "");
}

}
