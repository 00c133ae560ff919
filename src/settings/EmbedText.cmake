# Writes a C++ source that holds a file's bytes as the body of a function:
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DFUNCTION=Name -DHEADER=settings/Name.h -P EmbedText.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# One line of source per line of text.
string(REPLACE "'\\x0a'," "'\\x0a',\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
  "// Made by EmbedText.cmake from ${INPUT}; do not edit.\n"
  "#include \"${HEADER}\"\n\nnamespace tabrelo {\n\nnamespace {\nconstexpr char Bytes[] = {${bytes}'\\0'};\n}\n\n"
  "const std::string& ${FUNCTION}() {\n    static const std::string text(Bytes, sizeof Bytes - 1);\n    return text;\n}\n\n"
  "}  // namespace tabrelo\n")
