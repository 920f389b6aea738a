# Installation and the Debian package.
#
# `cmake --install` puts the program folder in place under the install
# prefix (default /opt/brenvik): brenvik, zelkor, morva, resource/, api/,
# help/ and samples/ (their rules sit beside each target). Every name on the
# prefix's path must keep the 8.3 rule, as the designer refuses any other
# folder.
#
# Beside it, under BRENVIK_DESKTOP_PREFIX (default /usr; DESTDIR is honoured):
#   bin/brenvik                                 link to the designer
#   share/applications/brenvik.desktop          the desktop menu entry
#   share/mime/packages/brenvik.xml             the .brv file type
#   share/icons/hicolor/scalable/apps/brenvik.svg
#
# `cpack -G DEB` in the build folder packs the whole as brenvik_VERSION_ARCH.deb.

option(BRENVIK_INSTALL_DESKTOP "Install the desktop entry, the file type, the icon and the command link" ON)
set(BRENVIK_DESKTOP_PREFIX "/usr" CACHE PATH "Where the desktop entry, the file type, the icon and the command link go")

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/opt/brenvik" CACHE PATH "The program folder" FORCE)
endif()

if(BRENVIK_INSTALL_DESKTOP)
  set(_pkg "${CMAKE_CURRENT_LIST_DIR}")
  install(FILES "${_pkg}/brenvik.desktop" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/applications")
  install(FILES "${_pkg}/brenvik.xml" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/mime/packages")
  install(FILES "${_pkg}/brenvik.svg" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/icons/hicolor/scalable/apps")
  # The command on the PATH: a link to the designer of the program folder,
  # which finds its folder through the link.
  install(CODE "
    set(_link \"\$ENV{DESTDIR}${BRENVIK_DESKTOP_PREFIX}/bin/brenvik\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${BRENVIK_DESKTOP_PREFIX}/bin\")
    file(REMOVE \"\${_link}\")
    file(CREATE_LINK \"\${CMAKE_INSTALL_PREFIX}/brenvik\" \"\${_link}\" SYMBOLIC)
    message(STATUS \"Installing: \${_link} -> \${CMAKE_INSTALL_PREFIX}/brenvik\")
  ")
endif()

set(CPACK_PACKAGE_NAME "brenvik")
set(CPACK_PACKAGE_VENDOR "Brenvik")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Airport scenery designer for classic flight simulators")
set(CPACK_PACKAGE_DESCRIPTION
  "Brenvik lays out an airport on a map (runways, lights, approach aids, ground
polygons, roads, buildings, 3D objects, stations) and builds its BGL scenery
with its assembler Morva. Zelkor merges BGL files. English and French.")
set(CPACK_PACKAGE_CONTACT "Brenvik maintainers <maintainers@brenvik.invalid>")
set(CPACK_GENERATOR "DEB")
# The program folder and the desktop files are installed at once into the
# package's root: absolute destinations need DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
