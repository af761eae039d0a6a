#pragma once

#include "kit/base/Json.h"
#include "service/models/BaseResponse.h"
#include "tests/support/PlatformTest.h"

#include <string>
#include <string_view>
#include <vector>

namespace modeltest {

// The base of the model tests: the platform fixture (UTC, the Chinese strings table) plus JSON helpers.
class ModelTest : public testsupport::PlatformTest {
protected:
    // An answer from tests/data/models, parsed; the test fails when it is missing or not JSON.
    static kit::Json fixture(const std::string& name);
    // Inline JSON of a test.
    static kit::Json json(std::string_view text);
    // An object of one key whose value is the JSON text given: {"key": value}.
    static kit::Json objectWithKey(std::string_view key, std::string_view valueText);
};

// The printable forms of a list's models, "none" for a list that does not exist.
template<typename T>
std::string describe(const ModelList<T>& list)
{
    if (!list)
        return "none";
    std::string text;
    for (auto& model : *list)
        text += (text.empty() ? "" : "\n") + model->description();
    return text;
}

template<typename T>
std::string describe(const std::shared_ptr<T>& model)
{
    return model ? model->description() : "none";
}

}
