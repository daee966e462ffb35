/*
 * Two scope guards for tests: each changes process-wide state in its constructor and undoes it in
 * its destructor, so nested guards unwind in reverse order.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace blush::test {

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string; only
        // then does it hold the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "blush-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Sets (or, with nullptr, unsets) an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        // Copied before the change below, since setenv or unsetenv may invalidate getenv's
        // pointer.
        if (const char* old = std::getenv(name)) _old = old;
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Not copied, so the name must outlive this object; a string literal does.
    const char* _name;
    // Empty optional means the variable was unset, which differs from being set to "".
    std::optional<std::string> _old;
};

}  // namespace blush::test
