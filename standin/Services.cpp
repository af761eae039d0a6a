#include "standin/Services.h"

#include "standin/Server.h"

namespace standin {

void Services::addAll(Server&)
{
    // The modules are added here as they are written.
}

} // namespace standin
