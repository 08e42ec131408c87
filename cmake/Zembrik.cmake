# zembrik_embed(<out_var> SYMBOL <name> INPUT <file> [DEPENDS <target-or-file>...])
# Generates a C++ source that holds the bytes of INPUT as
#   zembrik::res::<name>      (const unsigned char[], 8-byte aligned)
#   zembrik::res::<name>_size (std::size_t)
# so the programs carry the resource and read no file at run time.
set(ZEMBRIK_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake)

function(zembrik_embed out_var)
    cmake_parse_arguments(E "" "SYMBOL;INPUT" "DEPENDS" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${E_SYMBOL}.cpp)
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${E_INPUT} -DOUTPUT=${out} -DSYMBOL=${E_SYMBOL}
                -P ${ZEMBRIK_EMBED_SCRIPT}
        DEPENDS ${E_INPUT} ${ZEMBRIK_EMBED_SCRIPT} ${E_DEPENDS}
        COMMENT "Embedding ${E_SYMBOL}"
        VERBATIM)
    set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# zembrik_layer(<target> [DEPS <targets>...]): one static library of every .cpp in
# the calling folder; an INTERFACE library while the folder has none yet.
function(zembrik_layer target)
    cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${L_DEPS} PRIVATE zembrik_warnings)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${L_DEPS})
    endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt.
function(zembrik_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# zembrik_add_gtest(<target> [gtest_discover_tests options...]): registers a GoogleTest
# executable with CTest, one test per case. Under a cross-compiling emulator (the Windows
# build runs under Wine) listing and running each case would start the emulator once per
# case, so there the whole executable is one test; PROPERTIES still apply.
function(zembrik_add_gtest target)
    if(CMAKE_CROSSCOMPILING)
        cmake_parse_arguments(T "" "DISCOVERY_TIMEOUT" "PROPERTIES" ${ARGN})
        add_test(NAME ${target} COMMAND ${target})
        if(T_PROPERTIES)
            set_tests_properties(${target} PROPERTIES ${T_PROPERTIES})
        endif()
    else()
        gtest_discover_tests(${target} ${ARGN})
    endif()
endfunction()
