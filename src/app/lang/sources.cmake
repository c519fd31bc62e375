# Sources of the language libraries' reader and the language choice, besides LanguageLibrary.cpp
# (listed by src/app). Absolute paths, so that any CMakeLists.txt may include this file.
set(pendrel_platform $<IF:$<PLATFORM_ID:Windows>,win32,posix>)
target_sources(pendrel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoundedFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeStringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiLanguage.cpp
  # What the platform answers: the program's folder, the user's language, opening a library.
  ${CMAKE_CURRENT_LIST_DIR}/ModuleDirectory_${pendrel_platform}.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserUiLanguage_${pendrel_platform}.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemLibrary_${pendrel_platform}.cpp
)
# The reader at -O1 under the sanitizers, as AddressSanitizer advises: at -O0 the tests' sweep of
# every overwritten byte of every library takes 90 s there instead of 25 s (3 s without them).
if(PENDREL_SANITIZE)
  set_property(SOURCE
    ${CMAKE_CURRENT_LIST_DIR}/StringTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoundedFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Utf16.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PeStringTable.cpp
    TARGET_DIRECTORY pendrel_core APPEND PROPERTY COMPILE_OPTIONS -O1)
endif()
