#pragma once

#include <filesystem>

namespace testsupport {

// A resource folder of a test's own (with its "images" folder) in place of the app's, and an
// image set read afresh from it; the app's folder and a fresh image set are back when it goes.
// Main thread, inside a fixture's SetUp and TearDown.
class TemporaryResources {
public:
    explicit TemporaryResources(std::filesystem::path folder);
    ~TemporaryResources();
    TemporaryResources(const TemporaryResources&) = delete;
    TemporaryResources& operator=(const TemporaryResources&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

}
