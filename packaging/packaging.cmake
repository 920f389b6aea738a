# Installation and the Debian package.
#
# `cmake --install` puts the program folder in place under the install
# prefix (default /usr/lib/brenvik): brenvik, zelkor, morva, resource/, api/,
# help/ and samples/ (their rules sit beside each target). Every name on the
# prefix's path must keep the 8.3 rule, as the designer refuses any other
# folder.
#
# Beside it, under BRENVIK_DESKTOP_PREFIX (default /usr; DESTDIR is honoured):
#   bin/brenvik, bin/morva, bin/zelkor          links to the programs
#   share/applications/brenvik.desktop          the desktop menu entry
#   share/mime/packages/brenvik.xml             the .brv file type
#   share/icons/hicolor/scalable/apps/brenvik.svg
#   share/metainfo/org.brenvik.Brenvik.metainfo.xml   the software centre's entry
#   share/thumbnailers/brenvik.thumbnailer      a .brv file's map as its thumbnail
#   share/man/man1/*.1, share/man/fr/man1/*.1   the manual pages
#
# The Debian packages (debian/, built with dpkg-buildpackage) are the way to
# install on Debian and its derivatives. `cpack -G DEB` in the build folder
# still packs the whole as one brenvik_VERSION_ARCH.deb for other systems.

option(BRENVIK_INSTALL_DESKTOP "Install the desktop entry, the file type, the icon, the manual pages and the command links" ON)
set(BRENVIK_DESKTOP_PREFIX "/usr" CACHE PATH "Where the desktop entry, the file type, the icon, the manual pages and the command links go")

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/usr/lib/brenvik" CACHE PATH "The program folder" FORCE)
endif()

if(BRENVIK_INSTALL_DESKTOP)
  set(_pkg "${CMAKE_CURRENT_LIST_DIR}")
  install(FILES "${_pkg}/brenvik.desktop" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/applications")
  install(FILES "${_pkg}/brenvik.xml" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/mime/packages")
  install(FILES "${_pkg}/brenvik.svg" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/icons/hicolor/scalable/apps")
  install(FILES "${_pkg}/org.brenvik.Brenvik.metainfo.xml" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/metainfo")
  install(FILES "${_pkg}/brenvik.thumbnailer" DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/thumbnailers")
  set(_man "${PROJECT_SOURCE_DIR}/docs/man")
  install(FILES "${_man}/brenvik.1" "${_man}/morva.1" "${_man}/zelkor.1"
          DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/man/man1")
  install(FILES "${_man}/fr/brenvik.1" "${_man}/fr/morva.1" "${_man}/fr/zelkor.1"
          DESTINATION "${BRENVIK_DESKTOP_PREFIX}/share/man/fr/man1")
  # The commands on the PATH: links to the programs of the program folder;
  # the designer finds its folder through the link.
  foreach(_program brenvik morva zelkor)
    install(CODE "
      set(_link \"\$ENV{DESTDIR}${BRENVIK_DESKTOP_PREFIX}/bin/${_program}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${BRENVIK_DESKTOP_PREFIX}/bin\")
      file(REMOVE \"\${_link}\")
      file(CREATE_LINK \"\${CMAKE_INSTALL_PREFIX}/${_program}\" \"\${_link}\" SYMBOLIC)
      message(STATUS \"Installing: \${_link} -> \${CMAKE_INSTALL_PREFIX}/${_program}\")
    ")
  endforeach()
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
