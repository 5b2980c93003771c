# The programs that make real update inputs for the patch tests and benchmarks: Debian's
# bzip2, bsdiff and bspatch, and the Python tools of this folder.
# The system's Python 3 (the install script's) comes first: the tools need only its standard
# library, and version-manager shims earlier in PATH cost seconds per start.
find_program(KEST_PYTHON3_EXECUTABLE python3 HINTS /usr/bin REQUIRED)
find_program(KEST_BZIP2_EXECUTABLE bzip2 REQUIRED)
find_program(KEST_BSDIFF_EXECUTABLE bsdiff REQUIRED)
find_program(KEST_BSPATCH_EXECUTABLE bspatch REQUIRED)

# Lets <target> use KestTest::PatchInputTools (its source is added by the caller).
function(kest_use_patch_input_tools target)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
    target_link_libraries(${target} PRIVATE Qt5::Core)
    target_compile_definitions(${target} PRIVATE
        KEST_PYTHON3_EXECUTABLE="${KEST_PYTHON3_EXECUTABLE}"
        KEST_PATCH_TOOLS_DIR="${CMAKE_CURRENT_FUNCTION_LIST_DIR}"
        KEST_BZIP2_EXECUTABLE="${KEST_BZIP2_EXECUTABLE}"
        KEST_BSDIFF_EXECUTABLE="${KEST_BSDIFF_EXECUTABLE}"
        KEST_BSPATCH_EXECUTABLE="${KEST_BSPATCH_EXECUTABLE}")
endfunction()
