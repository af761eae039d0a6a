// libFuzzer target: bytes as a service answer, decoded through the request base, then every model
// and list type built from it.
#include "fuzz/AllModels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::decodeAndBuildAllModels(data, size);
    return 0;
}
