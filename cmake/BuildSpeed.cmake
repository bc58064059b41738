# What keeps the builds quick as the game grows: a faster linker for the many
# executables, and precompiled headers for the headers most files of a target
# parse (measured: the game's header and Google Test are a third to a half of
# a game test file's compile time).

# lld links the test executables in a fraction of the CPU time of the default
# linker; without it the default one serves.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KORUM_HAVE_LLD)
if(KORUM_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Source and test files compile in batches of a few files each (unity
# builds): a file's own code is small beside what every file pays again for
# itself (parsing the same headers, instantiating the same templates, writing
# the same debug information). The files of a batch share one translation
# unit, so names local to a file (in its anonymous namespace) must not repeat
# another file's of the same target, and a file-wide using-directive reaches
# the files after it: give helpers and constants names of their own, or
# share them through a header of their concern (scripts/check-local-names.py,
# `ctest -L layers`, finds a repeat whatever the batches). Configure with
# -DKORUM_UNITY_BUILD=OFF to compile file by file (a quicker rebuild of the
# one file being edited).
option(KORUM_UNITY_BUILD "Compile source and test files in batches" ON)
# Batches of 16 leave enough of them for two cores to share. Measured, the
# normal build from a clean folder on two cores of a busy machine, side by
# side with the same build compiling its sources file by file: 880 s and
# 1009 CPU-s against 1113 s and 1475 CPU-s.
set(KORUM_SOURCE_UNITY_BATCH_SIZE 16)

# How a file includes the game's header, or the tests' harness of it.
set(KORUM_GAME_HEADER_INCLUDES "(\\.\\./)?(game/)?Game\\.h|GameHarness\\.h")

# korum_precompile(TARGET HEADERS <header>... [ONLY_INCLUDERS_OF <regex>])
# Precompiles the headers for the target's C++ files. With ONLY_INCLUDERS_OF,
# only the files that themselves include a header matching the regular
# expression use them; the others compile as before. Forcing a header into a
# file that never asked for it could clash with that file's own names (test
# files reuse names freely), so the big project headers go only where they
# already are.
function(korum_precompile target)
  cmake_parse_arguments(ARG "" "ONLY_INCLUDERS_OF" "HEADERS" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(users 0)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    if(ARG_ONLY_INCLUDERS_OF)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${source_dir}/${source}")
      endif()
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${ARG_ONLY_INCLUDERS_OF})[>\"]")
      if(NOT includes)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        continue()
      endif()
    endif()
    math(EXPR users "${users} + 1")
  endforeach()
  # A precompiled header pays for itself only over a few files.
  if(users GREATER 2)
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()

# A ccache in front of the compiler (a developer's convenience; CI has none)
# caches files compiled with a precompiled header only when told that the
# header's defines and time macros may be trusted.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
