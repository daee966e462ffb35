# Writes a C++ source that holds files as byte arrays, so an executable carries them in itself.
# Run as a script:
#   cmake -DOUTPUT=out.cpp -DHEADER=dir/Header.h -DNAMESPACE=a::b -DFUNCTION=Name
#         "-DFILES=/path/one.html;/path/two.css" -P EmbedFiles.cmake
# The source defines `std::span<const EmbeddedFile> NAMESPACE::FUNCTION()`, which HEADER
# declares, with one {name, content} entry per file in the order given (name: the file's name
# without its folder). Each array ends in a zero byte the content leaves out, so an empty file
# still gives a valid array.
cmake_minimum_required(VERSION 3.25)

foreach(required OUTPUT HEADER NAMESPACE FUNCTION FILES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "EmbedFiles.cmake needs -D${required}=...")
  endif()
endforeach()

# Sixteen bytes a line.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line_of_bytes)

set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "EmbedFiles.cmake: there is no file ${file}")
  endif()
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")
  string(REPLACE ",0x" ", 0x" bytes "${bytes}0x00")
  string(APPEND arrays "// ${name}\nconst unsigned char kFile${index}[] = {\n    ${bytes}};\n\n")
  string(APPEND entries
         "        EmbeddedFile{\"${name}\", Text(kFile${index}, sizeof kFile${index} - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}" "\
// Written by cmake/EmbedFiles.cmake at build time; edit the files it embeds instead.

#include \"${HEADER}\"

#include <array>
#include <cstddef>
#include <string_view>

namespace ${NAMESPACE} {

namespace {

${arrays}\
std::string_view Text(const unsigned char* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

std::span<const EmbeddedFile> ${FUNCTION}() {
    static const std::array files = {
${entries}    };
    return files;
}

}  // namespace ${NAMESPACE}
")
