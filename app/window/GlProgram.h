#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blush {

// One linked GLSL program. Needs a current GL context for every call but the accessors;
// move-only, deleted with the object.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    // Compiles and links the two stages; false, with the driver's message (naming `name` and
    // the stage) in `error`, when either fails. A failed program stays invalid.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    bool Valid() const { return _id != 0; }
    void Use() const;
    // The uniform's location; -1 when the program has no such active uniform.
    int Uniform(const char* name) const;
    std::uint32_t Id() const { return _id; }

    // Deletes the program (also done by the destructor).
    void Reset();

private:
    std::uint32_t _id = 0;
};

}  // namespace blush
