/*
 * Swaps the process-wide resource directory for as long as the object lives.
 */
#include "tests/support/TemporaryResources.h"

#include "kit/base/Resources.h"
#include "tests/support/TestHooks.h"

namespace testsupport {

TemporaryResources::TemporaryResources(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
    std::filesystem::create_directories(m_folder / "images");
    kit::Resources::setDirectory(m_folder);
    // Follows the directory change, so the catalogue cannot refill from the previous folder.
    kit::TestHooks::resetImageCatalog();
}

TemporaryResources::~TemporaryResources()
{
    kit::Resources::setDirectory({});
    kit::TestHooks::resetImageCatalog();
}

}
