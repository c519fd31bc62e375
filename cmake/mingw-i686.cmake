# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix threads), linked statically. Kit
# libraries are often 32-bit only, and a 32-bit program can load only a 32-bit library.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(PENDREL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
