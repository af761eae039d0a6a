#pragma once

#include "tests/support/RequestTest.h"
#include "tests/support/ScriptedTransport.h"

#include <ostream>
#include <string>

namespace servicetest {

// A call as the server sees it: method, path below the API root (version included) and the
// parameters of the query or form body in their wire order, with the value of "request_time"
// replaced by "*".
struct Wire {
    std::string method;
    std::string path;
    std::string parameters;

    friend bool operator==(const Wire&, const Wire&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Wire& wire)
    {
        return out << wire.method << " " << wire.path << " ? " << wire.parameters;
    }
};

Wire wireOf(const kit::ScriptedTransport::Call&);

// The (still escaped) value of `key` in "k=v&k=v" text; empty when the key is missing.
std::string parameterValue(const std::string& parameters, const std::string& key);

}
