#pragma once

namespace standin {

class Server;

// Puts every module of the stand-in's world into a server: accounts, matches, community.
class Services {
public:
    static void addAll(Server& server);
};

} // namespace standin
