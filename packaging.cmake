# Release packages with CPack: a ZIP for Windows (the programs, README and
# LICENSE side by side), a .tar.gz and a .deb for Linux. Each holds a stripped
# build; the `package` workflow preset makes all three.
set(CPACK_PACKAGE_NAME d88cut)
set(CPACK_PACKAGE_VENDOR "the d88cut authors")
set(CPACK_PACKAGE_CONTACT "the d88cut authors <d88cut@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR "TGZ;DEB")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

# The Windows ZIP comes from a cross build of its own, made beside this one
# when the `package` preset asks for it.
option(D88CUT_WINDOWS_PACKAGE "Also make the Windows ZIP, by a MinGW-w64 cross build" OFF)
if(D88CUT_WINDOWS_PACKAGE AND NOT WIN32)
  set(windows_build ${CMAKE_BINARY_DIR}/windows)
  add_custom_target(windows_package ALL
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${windows_build} -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    COMMAND ${CMAKE_COMMAND} --build ${windows_build}
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${windows_build}/CPackConfig.cmake -B ${CPACK_PACKAGE_DIRECTORY}
    USES_TERMINAL
    COMMENT "Cross-building the Windows ZIP")
endif()
