/*
 * Turns a recorded call into method, path and parameter text that tests can compare, and reads
 * single values back out of such text without unescaping them.
 */
#include "tests/service/requests/OperationWire.h"

#include "service/NetworkManager.h"

#include <regex>

namespace servicetest {

Wire wireOf(const kit::ScriptedTransport::Call& call)
{
    Wire wire;
    wire.method = call.method();
    std::string url = call.url();
    const std::string& root = NetworkManager::manager().baseURL();
    if (url.compare(0, root.size(), root) == 0)
        url.erase(0, root.size());
    auto query = url.find('?');
    wire.path = url.substr(0, query);
    wire.parameters = wire.method == "GET" ? (query == std::string::npos ? "" : url.substr(query + 1)) : call.bodyText();
    // The key must follow the start or an ampersand, so a longer name ending in request_time is
    // left alone; $1 puts the separator back: a=1&request_time=17 becomes a=1&request_time=*.
    static const std::regex requestTime("(^|&)request_time=[^&]*");
    wire.parameters = std::regex_replace(wire.parameters, requestTime, "$1request_time=*");
    return wire;
}

std::string parameterValue(const std::string& parameters, const std::string& key)
{
    size_t start = 0;
    while (start <= parameters.size()) {
        size_t end = parameters.find('&', start);
        if (end == std::string::npos)
            end = parameters.size();
        std::string pair = parameters.substr(start, end - start);
        // Comparing with the equals sign included keeps the key "id" from matching "id2=5".
        if (pair.compare(0, key.size() + 1, key + "=") == 0)
            return pair.substr(key.size() + 1);
        start = end + 1;
    }
    return {};
}

}
