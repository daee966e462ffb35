#include "engine/platform/Haptics.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace blush::fuzz {

int FuzzHaptics(const std::uint8_t* data, std::size_t size) {
    Engine engine(QuietEngineOptions());
    Haptics::Init();
    Haptics::PlayAdvanced(AsText(data, size), HapticEffect::Success, kInputName);
    Haptics::Release();
    return 0;
}

}  // namespace blush::fuzz

#ifdef BLUSH_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return blush::fuzz::FuzzHaptics(data, size);
}
#endif
