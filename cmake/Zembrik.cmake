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

# The layers (cmake/layers.txt, shared with scripts/check-layers.py): for each one,
# ZEMBRIK_LAYER_BELOW_<layer> lists the layers it may include and link besides itself.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layers.txt zembrik_layer_lines REGEX "^[a-z]+:")
set(ZEMBRIK_LAYERS)
foreach(line ${zembrik_layer_lines})
    string(REGEX MATCH "^([a-z]+):(.*)$" _ "${line}")
    string(STRIP "${CMAKE_MATCH_2}" below)
    string(REPLACE " " ";" below "${below}")
    list(APPEND ZEMBRIK_LAYERS ${CMAKE_MATCH_1})
    set(ZEMBRIK_LAYER_BELOW_${CMAKE_MATCH_1} ${below})
endforeach()

# zembrik_layer_target(<target>): a target of the layer whose folder holds the calling
# CMakeLists.txt. Its sources and its users find the layer's headers as "<layer>/..."
# through a folder of the build that holds the layer alone (a link to its sources), so a
# target sees exactly the layers it links; zembrik_check_layer_links refuses a link
# against the order.
function(zembrik_layer_target target)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" layer "${rel}")
    if(NOT layer IN_LIST ZEMBRIK_LAYERS)
        message(FATAL_ERROR "${target}: ${rel} lies in no layer of cmake/layers.txt")
    endif()
    set(view ${PROJECT_BINARY_DIR}/layers/${layer})
    if(NOT EXISTS ${view}/${layer})
        file(MAKE_DIRECTORY ${view})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${view}/${layer} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${view})
    else()
        target_include_directories(${target} PUBLIC ${view})
    endif()
    set_property(TARGET ${target} PROPERTY ZEMBRIK_LAYER ${layer})
    set_property(GLOBAL APPEND PROPERTY ZEMBRIK_LAYER_TARGETS ${target})
endfunction()

# Fails the configuration when a layer's target links a target of a layer it may not see.
function(zembrik_check_layer_links)
    get_property(targets GLOBAL PROPERTY ZEMBRIK_LAYER_TARGETS)
    foreach(target ${targets})
        get_target_property(layer ${target} ZEMBRIK_LAYER)
        get_target_property(links ${target} LINK_LIBRARIES)
        get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
        foreach(dep ${links} ${interface_links})
            if(NOT TARGET ${dep})
                continue()
            endif()
            get_target_property(dep_layer ${dep} ZEMBRIK_LAYER)
            if(NOT dep_layer OR dep_layer STREQUAL layer)
                continue()
            endif()
            if(NOT dep_layer IN_LIST ZEMBRIK_LAYER_BELOW_${layer})
                message(FATAL_ERROR "${target} (${layer}/) links ${dep} of ${dep_layer}/, "
                                    "which ${layer}/ may not see (cmake/layers.txt)")
            endif()
        endforeach()
    endforeach()
endfunction()

# zembrik_layer(<target> [DEPS <targets>...]): one static library of every .cpp in
# the calling folder; an INTERFACE library while the folder has none yet.
function(zembrik_layer target)
    cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${target} STATIC ${sources})
        target_link_libraries(${target} PUBLIC ${L_DEPS} PRIVATE zembrik_warnings)
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${L_DEPS})
    endif()
    zembrik_layer_target(${target})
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
