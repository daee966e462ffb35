# Precompiled headers: the standard headers nearly every source of the project includes, parsed
# once per target instead of once per source (and GoogleTest's header for the test programs).
# Only headers outside the project are precompiled, so editing a header of ours rebuilds exactly
# what includes it. With BLUSH_PCH=OFF every source is compiled on its own, which shows a
# missing #include that the precompiled header would hide.
option(BLUSH_PCH "Precompile the standard headers (and GoogleTest's) once per target" ON)

set(BLUSH_PCH_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <coroutine>
    <exception> <filesystem> <functional> <iomanip> <iosfwd> <limits> <map> <memory> <mutex>
    <optional> <ostream> <set> <span> <sstream> <stdexcept> <string> <string_view> <system_error>
    <thread> <tuple> <typeindex> <unordered_map> <utility> <variant> <vector>)

# Gives `target` the project's precompiled headers and any EXTRA ones (such as <gtest/gtest.h>).
function(blush_precompiled_headers target)
  if(NOT BLUSH_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 pch "" "" "EXTRA")
  target_precompile_headers(${target} PRIVATE ${BLUSH_PCH_HEADERS} ${pch_EXTRA})
endfunction()

# ccache reuses a compile that read a precompiled header only when told that the header's macros
# and time stamps do not change the output (they are the standard library's and GoogleTest's).
if(BLUSH_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
