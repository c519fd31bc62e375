# The part both MinGW-w64 toolchain files share; they set PENDREL_MINGW_TRIPLET first.
set(CMAKE_C_COMPILER ${PENDREL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PENDREL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PENDREL_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${PENDREL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
foreach(config RELEASE MINSIZEREL)
  set(CMAKE_EXE_LINKER_FLAGS_${config}_INIT "-s")
  set(CMAKE_SHARED_LINKER_FLAGS_${config}_INIT "-s")
endforeach()
# No libgcc, libstdc++ or winpthread DLL beside the programs (-static). The same source gives the
# same programs byte for byte, wherever and whenever it is built: no link time in the PE header
# (--no-insert-timestamp), no build folder in the code (-ffile-prefix-map, for __FILE__). Each
# value is set whole: CMake reads this file more than once.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
get_filename_component(pendrel_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${pendrel_source_dir}/=")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=${pendrel_source_dir}/=")
# Tests and tools run under Wine on the build machine; wine64 runs 64-bit programs only.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(PENDREL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
  if(NOT PENDREL_WINE)
    find_program(PENDREL_WINE NAMES wine)
  endif()
  if(PENDREL_WINE AND PENDREL_MINGW_TRIPLET STREQUAL "x86_64-w64-mingw32")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PENDREL_WINE})
  endif()
endif()
