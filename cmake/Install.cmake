# `cmake --install`: the layout of a Linux desktop program. Included at the end of the
# top-level CMakeLists.txt, when every target exists.
#
#   bin/quovant, bin/qvtool, bin/quovant-demo-site
#   lib/libvantwire.so.*, include/vantwire.h, lib/pkgconfig/vantwire.pc
#   share/quovant/            read-only resources (the programs find them from bin/../share)
#   share/quovant/demo/       the demo game site's files and sample pages
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man1/
include(GNUInstallDirs)

set(QV_APP_ID example.quovant.Quovant)
set(QV_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QV_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quovant)

# The library carries its interface version; programs built against it record libvantwire.so.3.
set_target_properties(vantwire PROPERTIES VERSION ${PROJECT_VERSION}
                                          SOVERSION ${PROJECT_VERSION_MAJOR})

# Installed programs find the library relative to themselves, whatever the prefix.
file(RELATIVE_PATH qv_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set(qv_programs qvtool quovant-demo-site)
if(TARGET quovant)
  list(APPEND qv_programs quovant)
endif()
set_target_properties(${qv_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${qv_bin_to_lib}")

install(TARGETS ${qv_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vantwire LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/vantwire.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# pkg-config file, relocatable: every path is taken from where the file itself lies.
file(RELATIVE_PATH qv_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" qv_pc_to_prefix "${qv_pc_to_prefix}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/vantwire.pc
"prefix=\${pcfiledir}/${qv_pc_to_prefix}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}

Name: vantwire
Description: Rewriting HTTP forward proxy with page classification and an image cache (C interface)
Version: ${PROJECT_VERSION}
Libs: -L\${libdir} -lvantwire
Cflags: -I\${includedir}
")
install(FILES ${CMAKE_BINARY_DIR}/packaging/vantwire.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Read-only resources; the picture generator stays in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${QV_SHARE_DIR}
        PATTERN tools EXCLUDE)
# The chat log viewer's sanitizer is read where Debian's node-dompurify installs it (a package
# dependency), so the security updates of that package reach the client.
# The demo game site: its files, and the sample pages of every kind it serves below /fixture/.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/site/ DESTINATION ${QV_SHARE_DIR}/demo/site)
# A sample page that shows a visit counter being cut out names no counter on the web in its
# installed copy (a page of a package loads nothing from outside): the copy points at the site.
file(GLOB qv_counter_pages RELATIVE ${CMAKE_SOURCE_DIR}/tests/fixtures/pages
     ${CMAKE_SOURCE_DIR}/tests/fixtures/pages/*.html)
set(qv_counter_excludes)
foreach(page IN LISTS qv_counter_pages)
  set(src ${CMAKE_SOURCE_DIR}/tests/fixtures/pages/${page})
  file(READ ${src} text)
  if(text MATCHES "http://counter[.]example/")
    # sed keeps the page's bytes (cp1251, CR LF) as they are.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/fixtures)
    execute_process(COMMAND sed "s#http://counter[.]example/#/counter/#g" INPUT_FILE ${src}
                    OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/fixtures/${page})
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    install(FILES ${CMAKE_BINARY_DIR}/packaging/fixtures/${page} DESTINATION ${QV_SHARE_DIR}/demo/fixtures/pages)
    list(APPEND qv_counter_excludes PATTERN ${page} EXCLUDE)
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fixtures/pages/
        DESTINATION ${QV_SHARE_DIR}/demo/fixtures/pages ${qv_counter_excludes})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fixtures/battles/
        DESTINATION ${QV_SHARE_DIR}/demo/fixtures/battles)

# Desktop integration.
install(FILES ${QV_PACKAGING_DIR}/${QV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QV_PACKAGING_DIR}/${QV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${QV_PACKAGING_DIR}/icons/${size}x${size}/${QV_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QV_PACKAGING_DIR}/icons/${QV_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The time every generated file and the package carry: the last commit's, or SOURCE_DATE_EPOCH
# given at configure time (a reproducible build).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QV_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE QV_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0 OR QV_SOURCE_DATE_EPOCH STREQUAL "")
    set(QV_SOURCE_DATE_EPOCH 0)
  endif()
endif()

# The package's documents: the machine-readable copyright and the change log (gzip -n: no
# name or time in the compressed file).
set(QV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quovant)
execute_process(COMMAND date -u -R -d @${QV_SOURCE_DATE_EPOCH} OUTPUT_VARIABLE QV_CHANGELOG_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${QV_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${QV_PACKAGING_DIR}/changelog.in)
install(FILES ${QV_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${QV_DOC_DIR})

# Bash completion for qvtool, written by qvtool itself from its command table.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/qvtool.bash
                   COMMAND qvtool completion bash > ${CMAKE_BINARY_DIR}/packaging/qvtool.bash
                   DEPENDS qvtool)
add_custom_target(qvtool_completion ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/qvtool.bash)
install(FILES ${CMAKE_BINARY_DIR}/packaging/qvtool.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME qvtool)

# Manual pages, compressed as Debian installs them (at configure time, so that an install
# needs no build step; an edited page reconfigures).
foreach(page quovant.1 qvtool.1)
  set(src ${QV_PACKAGING_DIR}/man/${page})
  set(gz ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  execute_process(COMMAND gzip -9 -n -c ${src} OUTPUT_FILE ${gz} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot compress ${src}")
  endif()
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
