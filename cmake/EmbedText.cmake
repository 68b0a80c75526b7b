# Run by kelm_embed_json: writes OUTPUT, a C++ source that defines SYMBOL as the text of INPUT.
file(READ "${INPUT}" text)
string(JSON ignored ERROR_VARIABLE problem TYPE "${text}")
if(problem)
  message(FATAL_ERROR "${INPUT}: malformed JSON: ${problem}")
endif()
set(delimiter "kelm_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT}: holds the text \")${delimiter}\"\", which would end the string literal early")
endif()
string(REGEX MATCH "^(.*)::([^:]+)$" qualified "${SYMBOL}")
set(space "${CMAKE_MATCH_1}")
set(name "${CMAKE_MATCH_2}")
file(WRITE "${OUTPUT}.new"
  "// Made by the build from ${INPUT}; edit that file instead.\n"
  "namespace ${space} {\n"
  "extern const char* const ${name};\n"
  "const char* const ${name} = R\"${delimiter}(${text})${delimiter}\";\n"
  "}  // namespace ${space}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
