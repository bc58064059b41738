# Third-party code: everything here comes from the system (scripts/setup.sh);
# nothing of it is kept in the repository.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

list(APPEND CMAKE_PREFIX_PATH /usr/local)
find_package(SDL3 3.2 REQUIRED CONFIG)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile ogg)

find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
add_library(korum_stb INTERFACE)
target_include_directories(korum_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR}/stb)

# glad: the OpenGL 3.3 core loader is generated into the build tree from the
# registry files packaged with python3-glad (--reproducible keeps it offline).
find_program(KORUM_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT KORUM_SYSTEM_PYTHON)
  find_program(KORUM_SYSTEM_PYTHON NAMES python3 REQUIRED)
endif()
set(GLAD_OUT ${CMAKE_BINARY_DIR}/glad)
if(NOT EXISTS ${GLAD_OUT}/src/gl.c)
  execute_process(
    COMMAND ${KORUM_SYSTEM_PYTHON} -m glad --api gl:core=3.3 --extensions= --out-path ${GLAD_OUT} --reproducible --quiet c --loader
    RESULT_VARIABLE glad_result OUTPUT_VARIABLE glad_out ERROR_VARIABLE glad_err)
  if(NOT glad_result EQUAL 0 OR NOT EXISTS ${GLAD_OUT}/src/gl.c)
    message(FATAL_ERROR "glad could not generate the OpenGL loader (is python3-glad installed? run scripts/setup.sh):\n${glad_out}\n${glad_err}")
  endif()
endif()
add_library(korum_glad STATIC ${GLAD_OUT}/src/gl.c)
target_include_directories(korum_glad SYSTEM PUBLIC ${GLAD_OUT}/include)
target_link_libraries(korum_glad PUBLIC ${CMAKE_DL_LIBS})
set_target_properties(korum_glad PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Dear ImGui core with its SDL3 and OpenGL3 backends, compiled into the project
# from the source unpacked by scripts/setup.sh.
set(KORUM_IMGUI_DIR /usr/local/src/imgui CACHE PATH "Dear ImGui 1.92 source folder")
if(NOT EXISTS ${KORUM_IMGUI_DIR}/imgui.h OR NOT EXISTS ${KORUM_IMGUI_DIR}/backends/imgui_impl_sdl3.cpp)
  message(FATAL_ERROR "Dear ImGui not found in ${KORUM_IMGUI_DIR}; run scripts/setup.sh")
endif()
add_library(korum_imgui STATIC
  ${KORUM_IMGUI_DIR}/imgui.cpp
  ${KORUM_IMGUI_DIR}/imgui_draw.cpp
  ${KORUM_IMGUI_DIR}/imgui_tables.cpp
  ${KORUM_IMGUI_DIR}/imgui_widgets.cpp
  ${KORUM_IMGUI_DIR}/backends/imgui_impl_sdl3.cpp
  ${KORUM_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(korum_imgui SYSTEM PUBLIC ${KORUM_IMGUI_DIR} ${KORUM_IMGUI_DIR}/backends)
target_link_libraries(korum_imgui PUBLIC SDL3::SDL3 korum_glad ${CMAKE_DL_LIBS})
# The sanitizer build checks the project's code; a library of someone else's
# is compiled plainly there (its demo window is not built at all: the overlay
# never shows it).
if(KORUM_SANITIZE)
  target_compile_options(korum_imgui PRIVATE -fno-sanitize=all)
  target_compile_options(korum_glad PRIVATE -fno-sanitize=all)
endif()
# The OpenGL3 backend calls OpenGL through the program's own glad loader, which
# every new context loads again. Its bundled loader keeps function pointers
# into the library it closes at shutdown, so a second overlay in one process
# (a second Game) would call into unmapped code.
set_source_files_properties(${KORUM_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp PROPERTIES
  COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_LOADER_CUSTOM
  COMPILE_OPTIONS "-include;glad/gl.h")

if(KORUM_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KORUM_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
