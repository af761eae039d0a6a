/*
 * Creates the modules and hands the server ownership of them through addModule().
 */
#include "standin/Services.h"

#include "standin/Server.h"
#include "standin/community/CommunityModule.h"
#include "standin/core/Accounts.h"
#include "standin/matches/MatchesModule.h"

#include <memory>

namespace standin {

void Services::addAll(Server& server)
{
    server.addModule(std::make_unique<core::Accounts>(server));
    MatchesModule::Options matchOptions;
    matchOptions.density = server.options().matchDensity;
    // The community module is built with this reference, so matches must be added before it.
    auto& matches = server.addModule(std::make_unique<MatchesModule>(server.context(), matchOptions));
    server.addModule(std::make_unique<CommunityModule>(server.context(), matches));
}

} // namespace standin
