# Joins the page's style, script and texts into the style sheet, making the one self-contained
# Analysis.xsl that lies beside the program and is installed:
#
#   cmake -DSOURCE=Analysis.xsl -DPARTS="page.css;page.js;PageTexts.xml" -DOUTPUT=FILE
#         -P JoinStyleSheet.cmake
#
# SOURCE holds a placeholder <?join NAME?> for every part, by the part's file name, exactly once.
# A style or a script part replaces it with its text, unchanged, in a CDATA section of an xsl:text
# that the page gets as it stands; an XML part (.xml) replaces it with its elements, the part's
# XML declaration left out, as a table the style sheet reads. A part that holds a text which would end its embedding fails the join, naming
# the part, the line and the text: "]]>" ends the CDATA section, and on the page "</style" ends
# the style and "</script" or "<!--" the script (an HTML parser reads the script's text for them).
# OUTPUT is written whole or not at all.

foreach(variable SOURCE PARTS OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "JoinStyleSheet: ${variable} is not given")
  endif()
endforeach()

# join_refuse(NAME TEXT LOWERED FORBIDDEN WHY): fails when LOWERED (TEXT in lower case) holds
# FORBIDDEN, saying where in NAME.
function(join_refuse name text lowered forbidden why)
  string(FIND "${lowered}" "${forbidden}" at)
  if(at GREATER_EQUAL 0)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines line)
    math(EXPR line "${line} + 1")
    message(FATAL_ERROR "${name}: line ${line} holds \"${forbidden}\", which ${why}")
  endif()
endfunction()

file(READ "${SOURCE}" joined)
get_filename_component(source_name "${SOURCE}" NAME)
foreach(part IN LISTS PARTS)
  get_filename_component(name "${part}" NAME)
  file(READ "${part}" text)
  string(TOLOWER "${text}" lowered)
  if(name MATCHES "\\.xml$")
    string(REGEX REPLACE "^<\\?xml[^>]*\\?>\n?" "" text "${text}")
    set(replacement "${text}")
  else()
    set(replacement
      "<xsl:text disable-output-escaping=\"yes\"><![CDATA[\n${text}]]></xsl:text>")
  endif()
  join_refuse(${name} "${text}" "${lowered}" "]]>" "would end the CDATA section it is joined in")
  if(name MATCHES "\\.css$")
    join_refuse(${name} "${text}" "${lowered}" "</style" "would end the page's style")
  elseif(name MATCHES "\\.js$")
    join_refuse(${name} "${text}" "${lowered}" "</script" "would end the page's script")
    join_refuse(${name} "${text}" "${lowered}" "<!--" "would hide the end of the page's script")
  endif()

  set(placeholder "<?join ${name}?>")
  string(FIND "${joined}" "${placeholder}" first)
  string(FIND "${joined}" "${placeholder}" last REVERSE)
  if(first LESS 0 OR NOT first EQUAL last)
    message(FATAL_ERROR "${source_name}: the placeholder ${placeholder} must stand exactly once")
  endif()
  string(REPLACE "${placeholder}" "${replacement}" joined "${joined}")
endforeach()

string(FIND "${joined}" "<?join " left)
if(left GREATER_EQUAL 0)
  string(SUBSTRING "${joined}" ${left} 40 what)
  string(REGEX REPLACE "\\?>.*" "?>" what "${what}")
  message(FATAL_ERROR "${source_name}: no part is given for ${what}")
endif()

file(WRITE "${OUTPUT}.part" "${joined}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
