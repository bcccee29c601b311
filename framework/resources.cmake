# lingvaro_link_resources(<target> MANIFEST <manifest>)
# Links the resources listed in <manifest> into <target>: the resource packer turns the manifest
# and its files into a generated source added to the target, whose static registration makes
# them available to framework::LoadResData and framework::LoadResString. Editing the manifest or
# any listed file regenerates the source.
function(lingvaro_link_resources target)
  cmake_parse_arguments(ARG "" "MANIFEST" "" ${ARGN})
  if(NOT ARG_MANIFEST)
    message(FATAL_ERROR "lingvaro_link_resources(${target}) needs MANIFEST")
  endif()
  get_filename_component(manifest "${ARG_MANIFEST}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND resource_packer --manifest "${manifest}" --output "${output}"
            --depfile "${output}.d"
    DEPENDS resource_packer "${manifest}"
    DEPFILE "${output}.d"
    COMMENT "Packing the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_link_libraries(${target} PRIVATE framework)
endfunction()
