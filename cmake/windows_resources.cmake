# d88cut_windows_resources(TARGET DESCRIPTION JAPANESE): gives a Windows
# program its manifest (run as the invoker, Windows 10 and 11, long paths) and
# its version resource, made from the project's version, with its
# description in English and in Japanese.
function(d88cut_windows_resources target description japanese)
  if(NOT WIN32)
    return()
  endif()
  set(D88CUT_PROGRAM ${target})
  set(D88CUT_DESCRIPTION "${description}")
  set(D88CUT_DESCRIPTION_JA "${japanese}")
  set(D88CUT_VERSION_4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(D88CUT_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(D88CUT_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/platform/windows/program.manifest.in ${D88CUT_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/platform/windows/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # The resource compiler reads the manifest too.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES OBJECT_DEPENDS ${D88CUT_MANIFEST})
endfunction()
