// libFuzzer's entry point for one harness, named by KORVO_FUZZ_HARNESS.
#include "harnesses/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return korvo::fuzz::KORVO_FUZZ_HARNESS(data, size);
}
