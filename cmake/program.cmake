# d88cut_program(NAME CORE DESCRIPTION JAPANESE): one of the project's
# programs: NAME_main.cpp on its library CORE, with its Windows resources
# (described in English and in Japanese), installed beside the others.
function(d88cut_program name core description japanese)
  add_executable(${name} ${name}_main.cpp)
  d88cut_windows_resources(${name} "${description}" "${japanese}")
  target_link_libraries(${name} PRIVATE ${core} d88cut_flags)
  install(TARGETS ${name} RUNTIME DESTINATION ${D88CUT_INSTALL_BINDIR})
endfunction()
