# `cpack -G DEB`: one Debian package with everything `cmake --install` puts in place.
# Its library dependencies come from dpkg-shlibdeps; what the programs need at run time
# without linking it (the browser engine's helper process, the platform plugins, the library
# QtKeychain loads) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quovant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quovant developers")
set(CPACK_PACKAGE_CONTACT "The Quovant developers <dev@home.quovant.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for a browser-based online fighting game")
set(CPACK_PACKAGE_DESCRIPTION
    "Quovant shows the game's site in browser tabs and rewrites the game's pages on the fly. \
It logs in with stored accounts, watches the chat, tracks characters, analyses battle logs \
and offers small game tools. A demo game site is included (quovant --demo). The package \
also holds the protocol library vantwire with its header and pkg-config file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped by the debug-info step below, which needs the symbols first.
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section expects the programs in /usr/games. The client is a browser with
# its own proxy library.
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# What the programs need at run time without linking it, one line each.
set(qv_run_deps
    libqt6webenginecore6-bin qt6-qpa-plugins
    # Alert sounds: Qt Multimedia plays through GStreamer, whose elements are in the plug-in packages.
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    # QtKeychain loads libsecret at run time to reach the Secret Service.
    libqt6keychain1 libsecret-1-0
    # The battle diary's charts (named too, so a build without shlibdeps still pulls it).
    libqt6charts6
    # The window on a Wayland desktop (the platform plug-in is not linked).
    qt6-wayland
    # Qt's Russian texts, the scalable icons, and the chat viewer's sanitizer read from its
    # Debian package (never copied into ours).
    qt6-translations-l10n libqt6svg6 node-dompurify
)
list(JOIN qv_run_deps ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://home.quovant.example/")

# The debugging symbols go into their own package (quovant-dbgsym); the programs in the main
# package are stripped.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The library's link name for ldconfig: dpkg runs it when the package is installed or removed.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A reproducible package: every time stamp in it is the last commit's (or SOURCE_DATE_EPOCH
# when set for cpack), so two builds of one commit give the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
"if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${QV_SOURCE_DATE_EPOCH})
endif()
")

include(CPack)
