// libFuzzer's entry point for one target, chosen at build time (GF_FUZZ_TARGET).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return gf::fuzz::GF_FUZZ_TARGET(data, size);
}
