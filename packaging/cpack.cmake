# The Debian package: `cpack -G DEB` in the build directory gives tallivar_<version>_<arch>.deb,
# installed under /usr, for Debian 12 (bookworm).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallivar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tallivar developers")
set(CPACK_PACKAGE_CONTACT ${TALLIVAR_DEB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for a Squish and SqaFix FidoNet node's echomail setup")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TALLIVAR_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What dpkg-shlibdeps finds for the program and its window module on Debian 12. The X11
# platform plugin of Qt is part of libqt6gui6 there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.4.0), libqt6widgets6 (>= 6.4.0)")
# The about window opens the README through the desktop's URL handler.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")
# The long description; CPack puts the summary before it and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tallivar reads squish.cfg and sqafix.cfg, joins them into one model of echo
areas and links and shows it as a matrix of areas against links: who is
subscribed to which area, which subscriptions are read-only, which areas are
passthru and which links are passive. It writes both files back with .bak
copies, every line it does not manage unchanged.

A batch mode sets or clears a link's read-only mark in every area that
matches a mask, for scripts and schedulers; it needs no display.")
include(CPack)
