# Test programs. qv_test_defaults gives every one its warnings, include paths and definitions;
# qv_gtest_program and qv_qtest_program make a program of a tests/ folder (each folder calls one
# of them in its own CMakeLists.txt) and register its ctest entries with the test environment.
# All test programs land in <build>/tests.

include(GoogleTest)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)

# The project's one defaults function (cmake/QvTargets.cmake), with the test environment, and
# every test program in one folder.
function(qv_test_defaults target)
  qv_target_defaults(${target} TEST)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# Each GoogleTest case of target as a ctest entry, with the first of labels and the timeout.
# Only single values: the discovery script splits a list given here into further property names
# and values. The cases need no environment of their own.
function(qv_gtest_discover target labels timeout)
  list(GET labels 0 label)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${label} TIMEOUT ${timeout})
endfunction()

# qv_gtest_program(<target> SOURCES <files> LIBS <libraries> LABELS <labels> [TIMEOUT <s>]):
# a GoogleTest program; each case is a ctest entry of its own.
function(qv_gtest_program target)
  cmake_parse_arguments(GP "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT GP_TIMEOUT)
    set(GP_TIMEOUT 300)
  endif()
  add_executable(${target} ${GP_SOURCES})
  qv_test_defaults(${target})
  target_link_libraries(${target} PRIVATE ${GP_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  qv_gtest_discover(${target} "${GP_LABELS}" ${GP_TIMEOUT})
endfunction()

# qv_qtest_program(<target> SOURCES <files> LIBS <libraries> PREFIX <ctest name prefix>
#                  LABELS <labels> [TIMEOUT <s>] [ENVIRONMENT <VAR=value>...]):
# one program for the tests of an area, with the shared main (tests/common/QtTestMain.cpp, the
# library qv_qtest_main of tests/common).
# A QtTest file registers the class named like the file (QV_TEST_CLASS); each class is a ctest
# entry <prefix><Class> that runs the program with the class's name, in a process of its own.
# A file that includes <gtest/gtest.h> holds GoogleTest cases instead: each is discovered as a
# ctest entry of its own.
function(qv_qtest_program target)
  cmake_parse_arguments(QP "" "PREFIX;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT QP_TIMEOUT)
    set(QP_TIMEOUT 300)
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${target} ${QP_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  qv_test_defaults(${target})
  target_link_libraries(${target} PRIVATE ${QP_LIBS} Qt6::Test)
  set(environment ${QV_TEST_ENVIRONMENT} ${QP_ENVIRONMENT})
  set(with_gtest FALSE)
  foreach(src IN LISTS QP_SOURCES)
    file(STRINGS ${src} gtest REGEX "^#include <gtest/gtest.h>" LIMIT_COUNT 1)
    if(gtest)
      set(with_gtest TRUE)
      continue()
    endif()
    get_filename_component(class ${src} NAME_WE)
    add_test(NAME ${QP_PREFIX}${class} COMMAND ${target} ${class})
    set_tests_properties(${QP_PREFIX}${class} PROPERTIES LABELS "${QP_LABELS}" TIMEOUT ${QP_TIMEOUT}
                         ENVIRONMENT "${environment}")
  endforeach()
  if(with_gtest)
    # The shared main, built here with the door to GoogleTest.
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/QtTestMain.cpp)
    target_compile_definitions(${target} PRIVATE QV_TEST_MAIN_WITH_GTEST=1)
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    qv_gtest_discover(${target} "${QP_LABELS}" ${QP_TIMEOUT})
  else()
    target_link_libraries(${target} PRIVATE qv_qtest_main)
  endif()
endfunction()
