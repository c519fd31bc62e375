# Libraries of the system that a program needs only for some commands (the file dialogs, the
# browser, the HID kit) are loaded when one of their functions is first called, not with the
# program: under Wine each library loaded at start holds up the first window by milliseconds.
#
# pendrel_delay_import(<target> <dll> <function@argument bytes>...) links <target> to a
# delay-import library of <dll> that holds the functions named. The argument bytes are those of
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
endfunction()
