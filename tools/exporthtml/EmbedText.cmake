# Writes a C++ source that holds a text file as a constant, so that the program carries a table it
# also installs:
#
#   cmake -DSOURCE=FILE -DNAME=kIdentifier -DOUTPUT=FILE.cpp -P EmbedText.cmake
#
# The constant is `extern const char NAME[]` in namespace vesk, the file's bytes in a raw string.
# A file that holds the raw string's delimiter fails, naming it. OUTPUT is written whole or not at
# all.

foreach(variable SOURCE NAME OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedText: ${variable} is not given")
  endif()
endforeach()

file(READ "${SOURCE}" text)
set(delimiter "vesk-embedded")
string(FIND "${text}" ")${delimiter}\"" clash)
if(clash GREATER_EQUAL 0)
  message(FATAL_ERROR "${SOURCE}: holds \")${delimiter}\"\", which would end the embedded text")
endif()
get_filename_component(source_name "${SOURCE}" NAME)
file(WRITE "${OUTPUT}.part"
  "// ${source_name}, embedded by the build; edit that file instead.\n"
  "namespace vesk {\n"
  "extern const char ${NAME}[];\n"
  "const char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";\n"
  "}  // namespace vesk\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
