#pragma once

#include <map>
#include <string>

namespace testsupport {

// The parameters of a form-encoded body ("a=1&b=x%20y"), decoded; a later key replaces an earlier.
std::map<std::string, std::string> formFields(const std::string& body);

}
