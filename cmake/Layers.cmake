# kaxolin_layer(TARGET FOLDER [LOWER_FOLDER...])
#
# Makes the library of one layer from the sources of FOLDER (picked up by folder, so a new file
# needs no edit here). Its include root is a folder of the build tree that holds links to FOLDER and
# to the LOWER_FOLDERs only, so an #include "x/..." of a folder not listed fails to compile. It links
# the libraries of the lower layers it names (their targets: kit for kit, kaxolin_shell for app,
# kaxolin_<folder> for the rest). A layer without sources yet is an interface library, so later layers can name it already.
set(KAXOLIN_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layers)

function(kaxolin_layer target folder)
  set(lower ${ARGN})
  set(root ${KAXOLIN_LAYER_ROOTS}/${folder})
  file(MAKE_DIRECTORY ${root})
  foreach(visible ${folder} ${lower})
    if(NOT EXISTS ${root}/${visible})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${visible} ${root}/${visible} SYMBOLIC)
    endif()
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(libraries)
  foreach(below ${lower})
    if(below STREQUAL "kit")
      list(APPEND libraries kit)
    elseif(below STREQUAL "app")
      list(APPEND libraries kaxolin_shell)
    else()
      list(APPEND libraries kaxolin_${below})
    endif()
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${libraries})
    kaxolin_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${libraries})
  endif()
endfunction()

# kaxolin_layer_check(NAME LAYER_TARGET SOURCE EXPECTATION)
#
# A test that compiles SOURCE with the include root of LAYER_TARGET, on its own (the probe is not
# part of any build): EXPECTATION "fails" passes when the compiler cannot find an included header (in
# gcc's words or clang's), "builds" when it compiles.
function(kaxolin_layer_check name layer source expectation)
  set(probe layer_probe_${name})
  add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${probe} PRIVATE ${layer})
  # The build tree's root (the outer project's when this tree is taken in as a subproject), where
  # every target can be built by name.
  add_test(NAME layers.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
  if(expectation STREQUAL "fails")
    set_tests_properties(layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "No such file or directory|file not found" TIMEOUT 120)
  else()
    set_tests_properties(layers.${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
