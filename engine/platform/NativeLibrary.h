#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace blush {

class Logger;

// A native shared library ("lib<name>.so") loaded by its fixed name from one trusted folder,
// by default the folder of the running executable. Only that absolute path is tried: never the
// current directory, the library search path or an environment variable, so nobody but whoever
// installed the game chooses the code it runs.
//
// Nothing is opened until the first Find. Each symbol is resolved on its first Find and the
// address is reused. A library that cannot be opened, or a symbol it lacks, is logged once (an
// error) and Find returns nullptr from then on, so the caller's calls become no-ops. The library
// stays loaded for the life of the process: callback addresses handed out from it stay valid.
class NativeLibrary {
public:
    // `name` is a bare library name (no folder, no "lib" prefix, no suffix).
    NativeLibrary(Logger& log, std::string name, std::filesystem::path folder = ExecutableFolder());
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    // The folder holding the running executable (read from /proc/self/exe); empty when it
    // cannot be read.
    static std::filesystem::path ExecutableFolder();
    // "lib<name>.so".
    static std::string FileName(std::string_view name);

    // The address of the exported `symbol`; nullptr when the library or the symbol is missing.
    void* Find(const std::string& symbol);
    // Find, as a pointer to a function of type Fn.
    template <class Fn>
    Fn* Function(const std::string& symbol) {
        return reinterpret_cast<Fn*>(Find(symbol));
    }

    // Whether the library has been opened (false before the first Find and after a failure).
    bool IsOpen() const { return _handle != nullptr; }
    // The one path the library is loaded from; empty when the folder is unknown.
    const std::filesystem::path& Path() const { return _path; }

private:
    bool Open();

    Logger& _log;
    std::string _name;
    std::filesystem::path _path;
    void* _handle = nullptr;
    bool _tried = false;
    // Resolved addresses, nullptr for symbols found missing (already logged).
    std::unordered_map<std::string, void*> _symbols;
};

}  // namespace blush
