# What `cmake --install` puts where, and the Debian package `scripts/package` makes of it.
#
# <prefix>/bin: the executables; <prefix>/share/blush/assets: everything the game loads at run
# time (scenes, prefabs, data, meshes, textures, texts). An installed blush finds its assets
# there (app/host/AssetsFolder.h). Whatever else a program loads at run time (modules, a
# service's page) is installed beside them under share/blush/ by the folder that builds it, so
# the package carries it too; a native plug-in library the game opens goes to bin/ beside blush,
# the one folder its loader trusts (plugins/screenpointpixel/).

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/blush/assets COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blush)
set(CPACK_PACKAGE_VENDOR "Blush developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Level-based 3D makeup game")
set(CPACK_PACKAGE_DESCRIPTION
    "A customer sits down at your station; pick colours from pots and paint lips, cheeks, eyes, nails and hair, and the game measures how close you came to the look that was asked for.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(BLUSH_PACKAGE_MAINTAINER "Blush developers <blush@localhost>" CACHE STRING "The Debian package's maintainer")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BLUSH_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime packages of the libraries the executables link, as dpkg-shlibdeps finds them,
# the system font the interface draws with, the OpenGL library SDL opens when the window does
# and the certificates TLS is verified against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, ca-certificates")
include(CPack)
