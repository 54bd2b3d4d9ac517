# Shared helpers for the folders' CMakeLists.txt.

# The public Win16 API headers: the only platform headers the program includes.
add_library(orv_win16_headers INTERFACE)
target_include_directories(orv_win16_headers INTERFACE ${PROJECT_SOURCE_DIR}/platform/include)

# orv_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are registered with CTest one by one.
function(orv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
