# Release packages with CPack: a ZIP for Windows (the programs, README and
# LICENSE side by side), a .tar.gz and a .deb for Linux. Each holds a stripped
# build; the `deb` workflow preset makes the Linux two (no cross compiler
# needed), the `package` preset all three.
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
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # What the package holds, below the summary line (CPack puts that first).
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "d88cut reads a D88 floppy-disk image file (one or more disk images stored
back to back), recognises the six disks of one game's disk set by the
signature in their boot sector, says which disk it found, and cuts the data
files of three of them out of fixed runs of sectors, into the current
directory, without ever writing the image or losing an older file.
.
d88info shows what is in a D88 image: every disk, its tracks and sectors,
the marks the dump tool left on damaged sectors, and why d88cut cuts a disk
or passes it in silence.
.
d88mend makes one image from several dumps of the same disks, taking of
each sector a copy that no dump marks as badly read.")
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
