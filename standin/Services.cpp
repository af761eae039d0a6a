#include "standin/Services.h"

#include "standin/Server.h"
#include "standin/core/Accounts.h"
#include "standin/matches/MatchesModule.h"

#include <memory>

namespace standin {

void Services::addAll(Server& server)
{
    server.addModule(std::make_unique<core::Accounts>(server));
    server.addModule(std::make_unique<MatchesModule>(server.context()));
}

} // namespace standin
