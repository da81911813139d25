# The Debian package of the game (cpack, scripts/package): what `cmake --install` puts in a prefix
# (apps/CMakeLists.txt), under /usr. Its dependencies: the packages of the libraries the program
# links, which dpkg-shlibdeps reads off the program, and the packages of the files it opens by
# path (deps/debian-runtime-packages.txt).
file(STRINGS "${CMAKE_SOURCE_DIR}/deps/debian-runtime-packages.txt" runtime_packages
  REGEX "^[a-z0-9]")
list(JOIN runtime_packages ", " runtime_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvan)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Zorvan developers <zorvan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-sorting puzzle: sort the coloured balls into tubes")
# The long description, in lines of the width Debian's tools show.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Move the balls between the tubes until each tube holds one colour. Levels"
  "come in three modes, Easy, Normal and Hard; a hint shows the next good move."
  "The game plays with the mouse, a touch screen or the keyboard, and has a"
  "headless demo (zorvan --headless).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_depends}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only the package: no source archive.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
