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

# kaxolin_layer_folder(LAYER_TARGET FOLDER [LOWER_FOLDER...])
#
# Builds FOLDER, a folder of a layer's (kit/net of kit), against an include root of its own that
# holds links to FOLDER and to the LOWER_FOLDERs only (kit/base...), so within a layer too an include
# that points up fails to compile. The target, FOLDER with "_" for "/" (kit_net), is an object
# library whose objects go into the layer's library, compiled with the layer's definitions and
# options and on the libraries the layer links at the time of the call; the layer's other sources
# and the layers above see the folder as before, through the layer's own root.
function(kaxolin_layer_folder layer folder)
  set(lower ${ARGN})
  string(REPLACE "/" "_" target ${folder})
  set(root ${KAXOLIN_LAYER_ROOTS}/${target})
  foreach(visible ${folder} ${lower})
    cmake_path(GET visible PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    if(NOT EXISTS ${root}/${visible})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${visible} ${root}/${visible} SYMBOLIC)
    endif()
  endforeach()

  get_target_property(layer_sources ${layer} SOURCES)
  set(sources)
  set(others)
  foreach(source ${layer_sources})
    string(FIND "${source}" "${PROJECT_SOURCE_DIR}/${folder}/" at)
    if(at EQUAL 0)
      list(APPEND sources ${source})
    else()
      list(APPEND others ${source})
    endif()
  endforeach()
  set_target_properties(${layer} PROPERTIES SOURCES "${others}")

  get_target_property(libraries ${layer} LINK_LIBRARIES)
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${root})
  if(libraries)
    target_link_libraries(${target} PUBLIC ${libraries})
  endif()
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${layer},COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:${layer},COMPILE_OPTIONS>)
  target_sources(${layer} PRIVATE $<TARGET_OBJECTS:${target}>)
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
