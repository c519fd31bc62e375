# Libraries of the system that a program needs only for some commands (the file dialogs, the
# browser, the HID kit) are loaded when one of their functions is first called, not with the
# program: under Wine each library loaded at start holds up the first window by milliseconds.
#
# pendrel_delay_import(<target> <dll> <function@argument bytes>...) links <target> to a
# delay-import library of <dll> that holds the functions named, and to the hook that loads the
# delayed libraries from the system folder only. The argument bytes are those of
# 32-bit Windows' stdcall names; the 64-bit import names have none.
function(pendrel_delay_import target dll)
  string(MAKE_C_IDENTIFIER ${dll} stem)
  set(dir ${CMAKE_BINARY_DIR}/delay-imports)
  set(def ${dir}/${stem}.def)
  set(lib ${dir}/lib${stem}_delay.a)
  set(exports "LIBRARY ${dll}\nEXPORTS\n")
  foreach(function IN LISTS ARGN)
    if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(REGEX REPLACE "@[0-9]+$" "" function ${function})
    endif()
    string(APPEND exports "  ${function}\n")
  endforeach()
  file(WRITE ${def}.in ${exports})
  configure_file(${def}.in ${def} COPYONLY)  # rewritten only when it changes
  set(kill_at)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(kill_at --kill-at)  # the DLL exports the names without their argument bytes
  endif()
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll} ${kill_at} --output-delaylib ${lib}
    DEPENDS ${def}
    COMMENT "Delay-import library of ${dll}" VERBATIM)
  add_custom_target(${stem}_delay_import DEPENDS ${lib})
  add_dependencies(${target} ${stem}_delay_import)
  target_link_libraries(${target} PRIVATE ${lib} delayimp)
  # The helper's hook that takes every delayed library from the system folder only. Nothing calls
  # it by name, so the linker is told to take it from its archive, before the runtime's empty one.
  if(NOT TARGET pendrel_delay_hook)
    add_library(pendrel_delay_hook STATIC ${PROJECT_SOURCE_DIR}/src/win32/DelayLoadHook.cpp)
    target_compile_definitions(pendrel_delay_hook PRIVATE _WIN32_WINNT=0x0601)
  endif()
  set(hook __pfnDliNotifyHook2)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(hook _${hook})  # 32-bit C names carry a leading underscore
  endif()
  target_link_libraries(${target} PUBLIC pendrel_delay_hook)
  target_link_options(${target} INTERFACE -Wl,--undefined=${hook})
endfunction()
