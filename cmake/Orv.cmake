# Shared helpers for the folders' CMakeLists.txt.

# The public Win16 API headers: the only platform headers the program includes.
add_library(orv_win16_headers INTERFACE)
target_include_directories(orv_win16_headers INTERFACE ${PROJECT_SOURCE_DIR}/platform/include)

# The program's folders, bottom first: each includes only its own headers and those of the
# folders before it (a test, ProgramIncludes.one_way, checks it). module/ holds the executable.
set(ORV_PROGRAM_LAYERS resources common password settings sand saver shell module)

# The program's folders as the program includes them ("sand/sand_world.h"), gathered in a folder
# of their own: the program's targets see these and platform/include, never the platform's own
# headers, so a program file that includes one of those fails to build.
set(ORV_PROGRAM_INCLUDE ${PROJECT_BINARY_DIR}/program_include)
file(MAKE_DIRECTORY ${ORV_PROGRAM_INCLUDE})
foreach(dir resources common password settings sand saver shell)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${ORV_PROGRAM_INCLUDE}/${dir} SYMBOLIC)
endforeach()
add_library(orv_program_headers INTERFACE)
target_include_directories(orv_program_headers INTERFACE ${ORV_PROGRAM_INCLUDE})
target_link_libraries(orv_program_headers INTERFACE orv_win16_headers)

# orv_program_library(<name> SOURCES <files...> [USES <program targets...>]
#                     [PLATFORM <platform targets...>])
# A static library of the program. The platform targets are linked only: their include folders
# reach neither this library nor its users.
function(orv_program_library name)
  cmake_parse_arguments(P "" "" "SOURCES;USES;PLATFORM" ${ARGN})
  add_library(${name} STATIC ${P_SOURCES})
  target_link_libraries(${name} PUBLIC orv_program_headers ${P_USES})
  foreach(lib ${P_PLATFORM})
    target_link_libraries(${name} PRIVATE $<LINK_ONLY:${lib}>)
  endforeach()
endfunction()

# orv_add_subdirectories(<folders...>)
# Adds the folders listed. The build is what the list says, never what happens to exist: a
# subfolder with a CMakeLists.txt that the list leaves out stops the configuration.
function(orv_add_subdirectories)
  foreach(dir ${ARGN})
    add_subdirectory(${dir})
  endforeach()
  file(GLOB present RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(file ${present})
    get_filename_component(dir ${file} DIRECTORY)
    if(NOT dir IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has a CMakeLists.txt but is not "
                          "in the list of folders in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()

# orv_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are registered with CTest one by one.
function(orv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Every test may make a platform of its own (platform/session/platform.h), or a headless
  # session (harness/headless_session.h).
  target_link_libraries(${name} PRIVATE ${T_LIBS} orv_session orv_harness GTest::gtest
                        GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# find_program for a program that tests run: on CI (CI=true) a missing one stops the configure,
# so that its tests fail instead of going unregistered; elsewhere they are left out.
function(orv_find_test_program var name)
  find_program(${var} ${name})
  if(NOT ${var} AND "$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${name} is needed by the tests on CI (make deps installs it)")
  endif()
endfunction()
