#include "tests/standin/EndToEndFixture.h"
#include "tests/standin/LoopbackStandIn.h"

#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "service/NetworkManager.h"
#include "service/requests/ReqLogin.h"
#include "tests/support/TestHooks.h"

#include <gtest/gtest.h>

namespace standintest {

void EndToEndTest::SetUp()
{
    ServiceTest::SetUp();
    m_server = startLoopbackStandIn(Start, "135790", 600);
    ASSERT_TRUE(m_server);
    kit::TestHooks::resetNetworkManager();
}

void EndToEndTest::TearDown()
{
    // gtest calls TearDown even when SetUp failed, so there may be no server here.
    if (m_server)
        m_server->stop();
    // Calls whose answer is decoding finish on the loop before it is reset.
    kit::HttpClient::processingQueue()->waitUntilIdle();
    kit::RunLoop::main().runPending();
    m_server.reset();
    ServiceTest::TearDown();
}

bool EndToEndTest::send(BaseGetRequestion& request, testsupport::Outcome& out)
{
    out.send(request);
    // A failure handler ends the wait too: true means answered, not succeeded.
    return runUntil([&] { return out.calls() > 0; });
}

bool EndToEndTest::send(BasePostRequestion& request, testsupport::Outcome& out)
{
    out.send(request);
    return runUntil([&] { return out.calls() > 0; });
}

void EndToEndTest::signIn(std::int64_t id)
{
    std::optional<standin::User> user = userOf(*m_server, id);
    ASSERT_TRUE(user);
    auto login = std::make_shared<ReqLogin>();
    login->setAccount(user->userName);
    login->setPassword(user->password);
    testsupport::Outcome out;
    ASSERT_TRUE(send(*login, out));
    ASSERT_EQ(out.successes, 1) << (out.error ? out.error->message.value_or("") : "");
    ASSERT_TRUE(NetworkManager::manager().session());
}

} // namespace standintest
