# kelm_embed_json(TARGET SYMBOL FILE): compiles FILE, a JSON file, into TARGET as the text of
# `extern const char* const SYMBOL` (a qualified name, "game::kPlayerInputAssetJson"), so the
# program carries it without reading the file at run time. The file is checked when it is
# turned into a source: malformed JSON fails the build with the file's name.
set(KELM_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedText.cmake)

function(kelm_embed_json target symbol file)
  string(REGEX REPLACE "^.*::" "" name ${symbol})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol} -P ${KELM_EMBED_SCRIPT}
    DEPENDS ${file} ${KELM_EMBED_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
