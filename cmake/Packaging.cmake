# Debian packages from the install rules (scripts/dev package): one package per install component.
#   programmer  pendrel-programmer: the program, language libraries, udev rule, desktop entry,
#               metainfo, icons, manual page
#   demo        pendrel-programmer-demo: the program on a simulated dongle; depends on the programmer
#   cli         pendrel-cli: the command line, without Qt; German texts with the programmer's libraries
# A new program joins by installing into a component of its own, adding it to
# CPACK_COMPONENTS_ALL with a package name and description below, and calling
# pendrel_package_docs(<component> <package>) for its copyright and changelog.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT PENDREL_BUILD_GUI)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pendrel-programmer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${PENDREL_COPYRIGHT_HOLDER}")
set(CPACK_PACKAGE_CONTACT "${PENDREL_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Files installed outside the prefix (the udev rule in /lib/udev) need DESTDIR staging.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL programmer demo cli)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pendrel.example.org/)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PENDREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Descriptions: the first line is the synopsis; CPack indents the rest and turns empty lines into " .".

set(CPACK_DEBIAN_PROGRAMMER_PACKAGE_NAME pendrel-programmer)
# Qt's own German texts (standard buttons, file dialog) in German mode.
set(CPACK_DEBIAN_PROGRAMMER_PACKAGE_RECOMMENDS qt6-translations-l10n)
# hidapi is opened at the first Connect, not linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PROGRAMMER_PACKAGE_DEPENDS "libhidapi-hidraw0 (>= 0.10)")
set(CPACK_DEBIAN_PROGRAMMER_DESCRIPTION "configure a Pendrel DALI bridge through its USB-I2C dongle
Pendrel Programmer sets up a Pendrel DALI bridge, a small device that turns
two push-button inputs into DALI lighting commands. The PC reaches the bridge
through a USB dongle that masters an I2C bus.

It finds the dongle and the bridge, sets for each input a dimming, on/off or
scene mode and the DALI devices it addresses, writes the settings into the
bridge and reads them back, and keeps them in configuration files. The texts
are English or German. A udev rule lets the user at the seat open the dongle.")
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME pendrel-programmer-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "pendrel-programmer (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_DEMO_DESCRIPTION "Pendrel Programmer on a simulated dongle and bridge
The same window as pendrel-programmer, on a simulated USB dongle, I2C bus and
DALI bridge whose options shape that world (dongle model and serial number,
bridge address and settings, latency, injected faults) and can trace every
report. It needs no hardware: it serves to try, show and test the programmer.
It is installed as /usr/libexec/pendrel-programmer/pendrel-programmer-demo.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME pendrel-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION electronics)
# The language libraries come with the programmer, beside which pendrel-cli is installed.
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS "pendrel-programmer (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "libhidapi-hidraw0 (>= 0.10)")
set(CPACK_DEBIAN_CLI_DESCRIPTION "scan, read, write and verify Pendrel DALI bridges from a terminal
pendrel-cli runs the same Connect, Read, Write with read-back, Save Config and
Open Config as Pendrel Programmer, without a window and without Qt: for
installers who program many bridges with one file, production lines that
program and log every unit, and support desks. It prints JSON for scripts,
simulates the dongle and bridge for dry runs, and keeps a CSV record of a
production run.")

include(CPack)
