# vesk_test_environment(TARGET VAR=value...): the environment of every test that
# gtest_discover_tests finds in TARGET. Each argument is one variable and is passed whole, so a
# value may hold ';' (a path, a list). The PROPERTIES of gtest_discover_tests would split the
# environment at every ';' and take the pieces for property names; so CTest reads this script
# after the discovered tests and sets the environment as one proper list.
function(vesk_test_environment target)
  set(environment "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 1 ${last})
    string(REPLACE ";" "\\;" variable "${ARGV${i}}")
    list(APPEND environment "${variable}")
  endforeach()
  # A bracket argument that no value can close early.
  set(equals "=")
  while(environment MATCHES "]${equals}]")
    string(APPEND equals "=")
  endwhile()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [${equals}[${environment}]${equals}])\n"
    "endif()\n")
  # Added after gtest_discover_tests' own script, so it runs when the tests exist.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
