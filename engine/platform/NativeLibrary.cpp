#include "engine/platform/NativeLibrary.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace blush {

namespace {

bool IsBareName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

NativeLibrary::NativeLibrary(Logger& log, std::string name, std::filesystem::path folder)
    : _log(log), _name(std::move(name)) {
    if (IsBareName(_name) && folder.is_absolute()) _path = folder / FileName(_name);
}

std::filesystem::path NativeLibrary::ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute()) return {};
    return executable.parent_path();
}

std::string NativeLibrary::FileName(std::string_view name) { return "lib" + std::string(name) + ".so"; }

bool NativeLibrary::Open() {
    if (_tried) return _handle != nullptr;
    _tried = true;
    if (_path.empty()) {
        _log.Error("Native library \"" + _name +
                   "\": no trusted folder to load it from (a bare name and an absolute folder are needed); its calls do nothing");
        return false;
    }
    // An absolute path: the dynamic loader opens that file and searches nowhere else.
    _handle = dlopen(_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* reason = dlerror();
        _log.Error("Native library \"" + _name + "\" cannot be loaded from " + _path.string() + ": " +
                   (reason ? reason : "unknown reason") + "; its calls do nothing");
        return false;
    }
    _log.Info("Native library \"" + _name + "\" loaded from " + _path.string());
    return true;
}

void* NativeLibrary::Find(const std::string& symbol) {
    if (const auto found = _symbols.find(symbol); found != _symbols.end()) return found->second;
    void* address = nullptr;
    if (Open()) {
        dlerror();
        address = dlsym(_handle, symbol.c_str());
        if (!address) {
            _log.Error("Native library \"" + _name + "\" has no function \"" + symbol + "\"; calls to it do nothing");
        }
    }
    _symbols.emplace(symbol, address);
    return address;
}

}  // namespace blush
