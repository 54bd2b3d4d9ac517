# orv_compile_resources(<target> RC <file.rc> DEF <file.def> FUNCTION <name> [INCLUDES <dirs>])
# Adds a static library <target> holding the compiled resources, with an accessor function
# `const platform::ModuleResources& <name>()`. The .rc, the .def, every file they name (icons and
# #include files in the .rc's folder) and the compiler itself are dependencies, so an edit to any
# of them recompiles; a malformed file fails the build with file:line: message.
function(orv_compile_resources target)
  cmake_parse_arguments(R "" "RC;DEF;FUNCTION" "INCLUDES" ${ARGN})
  get_filename_component(rc_abs ${R_RC} ABSOLUTE)
  get_filename_component(def_abs ${R_DEF} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  file(GLOB_RECURSE rc_inputs CONFIGURE_DEPENDS ${rc_dir}/*.h ${rc_dir}/*.ico)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_data.cpp)
  set(include_args)
  foreach(dir ${R_INCLUDES})
    list(APPEND include_args -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND orv_rc --rc ${rc_abs} --def ${def_abs} --function ${R_FUNCTION} --out ${out}
            ${include_args}
    DEPENDS orv_rc ${rc_abs} ${def_abs} ${rc_inputs}
    COMMENT "Compiling resources ${R_RC} and ${R_DEF}"
    VERBATIM)
  add_library(${target} STATIC ${out})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# orv_export_table(<target> DEF <file.def> HEADER <header> ARRAY <name>)
# Adds a static library <target> holding the module's export table for the launcher, written
# from the .def's EXPORTS at build time: `extern const platform::ModuleExport <name>[]` and
# `extern const int <name>Count`, each entry the procedure of that name, which <header> (as the
# program includes it) declares. The .def and the compiler are dependencies.
function(orv_export_table target)
  cmake_parse_arguments(E "" "DEF;HEADER;ARRAY" "" ${ARGN})
  get_filename_component(def_abs ${E_DEF} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND orv_rc --def ${def_abs} --exports ${E_HEADER} --array ${E_ARRAY} --out ${out}
    DEPENDS orv_rc ${def_abs}
    COMMENT "Writing the export table of ${E_DEF}"
    VERBATIM)
  add_library(${target} STATIC ${out})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE orv_program_headers)
endfunction()
