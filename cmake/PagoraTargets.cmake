# One folder is one target, made of all the sources below it.

include(GNUInstallDirs)
# Installed headers keep the paths they are included by, under a folder of their own.
set(PAGORA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/Pagora)

function(pagora_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        set(sources ${PROJECT_BINARY_DIR}/Empty.cpp)
        file(CONFIGURE OUTPUT ${sources} CONTENT "")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# pagora_library(NAME SHARED|STATIC [USES folders that it includes] [PRIVATE third-party libraries])
function(pagora_library name type)
    cmake_parse_arguments(arg "" "" "USES;PRIVATE" ${ARGN})
    pagora_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(${name} ${type} ${sources})
    target_include_directories(
        ${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${PAGORA_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
endfunction()

function(pagora_link_strictly name)
    if(PAGORA_STRICT_LINKING AND NOT PAGORA_SANITIZERS)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
endfunction()

# A shared library of the platform, which the host and the module both link.
function(pagora_platform_library name)
    pagora_library(${name} SHARED ${ARGN})
    # Installed, the libraries find each other, and the module them, in their own folder.
    set_target_properties(${name} PROPERTIES OUTPUT_NAME Pagora.${name} INSTALL_RPATH $ORIGIN)
    pagora_link_strictly(${name})
    set_property(GLOBAL APPEND PROPERTY PAGORA_PLATFORM_LIBRARIES ${name})
endfunction()

# A folder whose code is compiled into the module.
function(pagora_module_library name)
    pagora_library(${name} STATIC ${ARGN})
    set_property(GLOBAL APPEND PROPERTY PAGORA_MODULE_LIBRARIES ${name})
endfunction()
