/*
 * Reads a const server's internals for its callers; an absent HTTP front counts as no calls.
 */
#include "standin/ServerProbe.h"

#include "standin/HttpFront.h"
#include "standin/Server.h"

namespace standin {

int ServerProbe::callsBeingMade() const
{
    return m_server.m_http ? m_server.m_http->callsBeingMade() : 0;
}

bool ServerProbe::refusesChanges() const
{
    return m_server.m_refusingChanges;
}

} // namespace standin
