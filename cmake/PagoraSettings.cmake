# Compiler settings and the libraries that the platform stands on.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

# Records are filled by field name and the fields left out keep their defaults, which is not worth a warning.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # A hardware fault inside a task travels as an exception; a unique symbol would pin the module in memory.
    add_compile_options(-fnon-call-exceptions -fno-gnu-unique)
endif()

# The platform's libraries register their classes when they load, whether or not a symbol of theirs is used.
add_link_options(LINKER:--no-as-needed)

if(PAGORA_SANITIZERS)
    add_compile_options(-fsanitize=${PAGORA_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${PAGORA_SANITIZERS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
        # Instrumented code makes this analysis see paths that do not exist.
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(Leptonica REQUIRED IMPORTED_TARGET lept)
pkg_check_modules(Pixman REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(Icu REQUIRED IMPORTED_TARGET icu-uc)
# The face detector's library needs the linear algebra it was built with; its package file names it.
pkg_check_modules(Dlib REQUIRED IMPORTED_TARGET dlib-1)
