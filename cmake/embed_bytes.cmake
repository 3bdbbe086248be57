# Writes a C++ file defining NAME (an array of a file's bytes) and NAME##Size, in namespace vex:
# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=NAME -DHEADER=HEADER -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  "
       bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Made at build time from ${NAME}'s file; not to be edited.
#include \"${HEADER}\"

namespace vex {

const unsigned char ${NAME}[] = {
  ${bytes}
};
const std::size_t ${NAME}Size = ${size};

}  // namespace vex
")
