#include "app/host/Script.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace blush::fuzz {

int FuzzScript(const std::uint8_t* data, std::size_t size) {
    ParseScript(AsText(data, size));
    return 0;
}

}  // namespace blush::fuzz

#ifdef BLUSH_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return blush::fuzz::FuzzScript(data, size);
}
#endif
