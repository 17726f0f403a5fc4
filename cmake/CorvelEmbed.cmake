# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -DHEADER=dir/header.h -P CorvelEmbed.cmake
# Writes the bytes of INPUT as `const uint8_t SYMBOL[]` and `const uint32_t SYMBOLSize`,
# declared in HEADER.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} by cmake/CorvelEmbed.cmake.\n"
  "#include \"${HEADER}\"\n\n"
  "const uint8_t ${SYMBOL}[] = {\n  ${bytes}\n};\n"
  "const uint32_t ${SYMBOL}Size = ${size};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
