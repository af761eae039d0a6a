#pragma once

#include "kit/base/Resources.h"
#include "tests/kit/render/RenderTest.h"
#include "tests/support/TestHooks.h"

namespace testsupport {

// A drawing test of the pictures the app ships: the resources folder and the picture catalogue are
// the shipped ones, read afresh, and left so for the next test.
class ShippedArtTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        kit::Resources::setDirectory({});
        kit::TestHooks::resetImageCatalog();
    }
    void TearDown() override
    {
        kit::Resources::setDirectory({});
        kit::TestHooks::resetImageCatalog();
        RenderTest::TearDown();
    }
};

}
