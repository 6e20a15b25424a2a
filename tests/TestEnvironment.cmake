# vesk_test_environment(TARGET [UNSET NAME...] [SET NAME=value...]): the environment of every test
# that gtest_discover_tests finds in TARGET: the variables named after UNSET are removed, those
# after SET are set. Each argument is one variable and is passed whole, so a value may hold ';' (a
# path, a list). The PROPERTIES of gtest_discover_tests would split the environment at every ';'
# and take the pieces for property names; so CTest reads this script after the discovered tests
# and sets the environment as one proper list.
function(vesk_test_environment target)
  set(changes "")
  set(mode "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 1 ${last})
    set(argument "${ARGV${i}}")
    if(argument STREQUAL "UNSET" OR argument STREQUAL "SET")
      set(mode ${argument})
      continue()
    endif()
    string(REPLACE ";" "\\;" argument "${argument}")
    if(mode STREQUAL "UNSET")
      list(APPEND changes "${argument}=unset:")
    elseif(mode STREQUAL "SET" AND argument MATCHES "^([^=]+)=(.*)$")
      list(APPEND changes "${CMAKE_MATCH_1}=set:${CMAKE_MATCH_2}")
    else()
      message(FATAL_ERROR "vesk_test_environment: '${argument}' is no UNSET name or SET NAME=value")
    endif()
  endforeach()
  # A bracket argument that no value can close early.
  set(equals "=")
  while(changes MATCHES "]${equals}]")
    string(APPEND equals "=")
  endwhile()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT_MODIFICATION [${equals}[${changes}]${equals}])\n"
    "endif()\n")
  # Added after gtest_discover_tests' own script, so it runs when the tests exist.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
