# What an installed QLM needs beside its program and template, and the Debian package made of it all.

# The component id of software centres, also the installed desktop entry's name. A reverse domain name
# is required; change it here once the project has a home of its own.
set(QLM_APP_ID "org.qlm.QLM" CACHE STRING "AppStream component id and desktop entry name")
# Software centres fetch screenshots from the web: the address of the repository's docs/ folder as raw
# files, ending in a slash. Left empty, the metainfo lists no screenshots (a local path is no valid entry).
set(QLM_SCREENSHOT_URL "" CACHE STRING "Web address of docs/ for the metainfo's screenshots")
# Whoever builds a package to hand on sets this to their own name and address; Debian's DEBFULLNAME and
# DEBEMAIL, when both are set, are taken as that packager's.
set(qlm_default_maintainer "QLM developers <developers@qlm.org>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(qlm_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(QLM_PACKAGE_MAINTAINER "${qlm_default_maintainer}" CACHE STRING "Maintainer of the Debian package")

set(QLM_METAINFO_SCREENSHOTS "")
if(QLM_SCREENSHOT_URL)
  string(APPEND QLM_METAINFO_SCREENSHOTS "\n  <screenshots>")
  foreach(shot IN ITEMS
      "normal|The main window in the normal view"
      "with-board|The main window beside the simulated board"
      "database|The database panel, for browsing and editing the frequency table"
      "split|The split view, for transmitting on a separate frequency")
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    set(type "")
    if(name STREQUAL "normal")
      set(type " type=\"default\"")
    endif()
    string(APPEND QLM_METAINFO_SCREENSHOTS
      "\n    <screenshot${type}>\n      <caption>${caption}</caption>"
      "\n      <image>${QLM_SCREENSHOT_URL}screenshot-${name}.png</image>\n    </screenshot>")
  endforeach()
  string(APPEND QLM_METAINFO_SCREENSHOTS "\n  </screenshots>")
endif()
configure_file(${CMAKE_SOURCE_DIR}/data/qlm.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${QLM_APP_ID}.metainfo.xml @ONLY)

# Debian keeps manual pages and changelogs compressed; -n leaves out the time, so the same text makes the
# same file.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(text IN ITEMS qlm.1 changelog)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/data/${text}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/data/${text} > ${CMAKE_BINARY_DIR}/data/${text}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${text}
    COMMENT "Compressing ${text}")
endforeach()
add_custom_target(qlm_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/data/qlm.1.gz ${CMAKE_BINARY_DIR}/data/changelog.gz)

install(FILES ${CMAKE_BINARY_DIR}/data/QLM4.mdb DESTINATION ${CMAKE_INSTALL_DATADIR}/qlm)
install(FILES ${CMAKE_SOURCE_DIR}/data/qlm.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${QLM_APP_ID}.desktop)
install(FILES ${CMAKE_SOURCE_DIR}/data/qlm.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/data/${QLM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/data/qlm.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The user unit for running without a window; systemd looks for user units under /usr/lib/systemd/user.
# Its ExecStart names the program where this install puts it, so the unit is made at install time.
install(CODE "set(QLM_INSTALLED_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/qlm\")
  configure_file(\"${CMAKE_SOURCE_DIR}/data/qlm.service.in\" \"${CMAKE_BINARY_DIR}/data/qlm.service\" @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/data/qlm.service DESTINATION lib/systemd/user)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence as Debian's machine-readable copyright file, and the release history.
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${CMAKE_BINARY_DIR}/data/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qlm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tune a CB transceiver through a PLL tuner board on the parallel port")
# CPack puts the summary before this as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "QLM drives a tuner board on a PC parallel port that programs the PLL
synthesizer of a 27 MHz CB transceiver: tuning by frequency or channel,
scan, seek and memo scan with priority and lockouts, banks of memory
channels, presets, split transmit and an editable frequency table.
Without a board it runs on a simulated one.
.
A real board needs the capability CAP_SYS_RAWIO, which this package does
not grant: see /usr/share/doc/qlm/README.md.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QLM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the linked libraries; it cannot see Qt's plugins (the platform and the SVG icon
# loaders) nor the fonts, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-dseg, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
