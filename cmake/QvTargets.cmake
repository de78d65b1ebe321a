# The project's target conventions, shared by src/, tests/, bench/ and fuzz/.
#
#   qv_glob_sources(<out> <folders...>)   every .cpp of the folders (not below them)
#   qv_target_defaults(<target> [TEST])    warnings, include paths, and with TEST the test
#                                          environment (tests/ on the include path, where the
#                                          fixtures, resources, build and screenshots are)
#   qv_library(<name> DIRS <folders...> [DEPS <libraries...>] [QT] [RECURSE] [EXCLUDE <regex>])
#                                          a static library of the folders' sources
#
# Folders are globbed so that adding a file needs no edit of a shared list.

# Warnings for our own code only; third-party headers are included as system headers.
set(QV_WARNINGS -Wall -Wextra)
# What a test program finds in its environment when ctest runs it (window, browser and
# end-to-end tests: the offscreen platform, the browser engine without its sandbox and GPU).
set(QV_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")

function(qv_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(qv_target_defaults target)
  cmake_parse_arguments(QD "TEST" "" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
  else()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
  endif()
  if(QD_TEST)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
        QV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
        QV_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources"
        QV_BINARY_DIR="${CMAKE_BINARY_DIR}"
        QV_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  endif()
endfunction()

# QT: the folders' headers (and .ui forms) join the sources for moc and uic. RECURSE: the
# folders' sub-folders too. EXCLUDE: a regular expression of files left out.
function(qv_library name)
  cmake_parse_arguments(QL "QT;RECURSE" "EXCLUDE" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS QL_DIRS)
    set(patterns "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    if(QL_QT)
      list(APPEND patterns "${CMAKE_SOURCE_DIR}/${dir}/*.h" "${CMAKE_SOURCE_DIR}/${dir}/*.ui")
    endif()
    if(QL_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    else()
      file(GLOB found CONFIGURE_DEPENDS ${patterns})
    endif()
    list(APPEND srcs ${found})
  endforeach()
  if(QL_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${QL_EXCLUDE}")
  endif()
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${QL_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${QL_DEPS})
  endif()
  qv_target_defaults(${name})
  if(QL_QT AND cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
  endif()
endfunction()
