# Sources of the language libraries' reader and the language choice, besides LanguageLibrary.cpp
# (listed by src/app). Absolute paths, so that any CMakeLists.txt may include this file.
target_sources(pendrel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoundedFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeStringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiLanguage.cpp
)
