# Makes the demo image, runs d88cut on it in an empty folder and shows what it
# printed and wrote, then writes d88info's report and page of the image beside it.
# Called by the `demo` target with MAKE_IMAGE, D88CUT, D88INFO and DEMO_DIR.
set(image "${DEMO_DIR}/demo.d88")
set(files "${DEMO_DIR}/files")
set(printed "${DEMO_DIR}/d88cut-stdout.txt")

execute_process(COMMAND "${MAKE_IMAGE}" "${image}" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${files}")
file(MAKE_DIRECTORY "${files}")
execute_process(COMMAND "${D88CUT}" "${image}" WORKING_DIRECTORY "${files}"
                OUTPUT_FILE "${printed}" RESULT_VARIABLE status)

# d88cut prints Shift-JIS; show it decoded where iconv is at hand.
find_program(ICONV iconv)
if(ICONV)
  execute_process(COMMAND "${ICONV}" -f CP932 -t UTF-8 INPUT_FILE "${printed}" OUTPUT_VARIABLE shown)
else()
  file(READ "${printed}" shown)
endif()

file(GLOB written RELATIVE "${files}" "${files}/*")
list(LENGTH written count)
message("\n$ cd ${files} && ${D88CUT} ${image}\n${shown}(exit status ${status})\n")
list(JOIN written " " written)
message("${count} files in ${files}:\n${written}\n")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "d88cut failed")
endif()

execute_process(COMMAND "${D88INFO}" "${image}" OUTPUT_FILE "${DEMO_DIR}/d88info.txt" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${D88INFO}" --html "${image}" OUTPUT_FILE "${DEMO_DIR}/d88info.html"
                COMMAND_ERROR_IS_FATAL ANY)
message("d88info's report of every disk and track: ${DEMO_DIR}/d88info.txt")
message("and its page, every disk sector by sector: ${DEMO_DIR}/d88info.html\n")
message("The programs, to run on an image of your own:\n  ${D88CUT}\n  ${D88INFO}\n")
