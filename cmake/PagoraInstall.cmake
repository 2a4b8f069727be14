# What `cmake --install` gives a host: the platform's libraries with the module and its data folder beside them, the
# headers that a host includes, and a package, so that `find_package(PagoraObjectsExtraction)` and
# `target_link_libraries(host PRIVATE Pagora::ObjectsExtraction)` are all that a host's build needs.

include(CMakePackageConfigHelpers)

set(package PagoraObjectsExtraction)
set(packageFolder ${CMAKE_INSTALL_LIBDIR}/cmake/${package})

# The host links the platform and includes the public interfaces; the module it loads by name at run time.
add_library(HostInterface INTERFACE)
get_property(platform GLOBAL PROPERTY PAGORA_PLATFORM_LIBRARIES)
target_link_libraries(HostInterface INTERFACE ${platform} Inc)
target_compile_features(HostInterface INTERFACE cxx_std_20)
set_target_properties(HostInterface PROPERTIES EXPORT_NAME ObjectsExtraction)
# Imported too, so that a host may name the module's file, and so that a package without it fails to load.
set_target_properties(ObjectsExtraction PROPERTIES EXPORT_NAME Module)

install(TARGETS ${platform} Inc HostInterface ObjectsExtraction
    EXPORT ${package}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT ${package}Targets NAMESPACE Pagora:: DESTINATION ${packageFolder})

# The folders' own internal headers stay behind.
foreach(folder Platform Inc ObjectsExtraction/Inc)
    install(DIRECTORY ${folder}/
        DESTINATION ${PAGORA_INSTALL_INCLUDEDIR}/${folder}
        FILES_MATCHING PATTERN "*.h"
        PATTERN Internal EXCLUDE)
endforeach()

configure_package_config_file(cmake/${package}Config.cmake.in ${package}Config.cmake INSTALL_DESTINATION ${packageFolder})
write_basic_package_version_file(${package}ConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/${package}Config.cmake ${PROJECT_BINARY_DIR}/${package}ConfigVersion.cmake
    DESTINATION ${packageFolder})
