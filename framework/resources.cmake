# lingvaro_link_resources(<target> MANIFEST <manifest> [DEFINES NAME=VALUE ...] [DEPENDS file...])
# Links the resources listed in <manifest> into <target> (once per manifest; a target may take
# several manifests whose names differ): the resource packer turns the manifest
# and its files into a generated source added to the target, whose static registration makes
# them available to framework::LoadResData and framework::LoadResString. Editing the manifest or
# any listed file regenerates the source, and so does a change of a DEFINES value (the build
# values that string tables take in with "\{NAME}"). DEPENDS names files that the build makes and
# the manifest lists, so that they are made before packing.
function(lingvaro_link_resources target)
  cmake_parse_arguments(ARG "" "MANIFEST" "DEFINES;DEPENDS" ${ARGN})
  if(NOT ARG_MANIFEST)
    message(FATAL_ERROR "lingvaro_link_resources(${target}) needs MANIFEST")
  endif()
  get_filename_component(manifest "${ARG_MANIFEST}" ABSOLUTE)
  # Named after the manifest too, so that a target can take the resources of several.
  get_filename_component(manifest_name "${ARG_MANIFEST}" NAME_WE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_${manifest_name}_resources.cpp")
  set(defines)
  foreach(definition IN LISTS ARG_DEFINES)
    list(APPEND defines --define "${definition}")
  endforeach()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND resource_packer --manifest "${manifest}" --output "${output}"
            --depfile "${output}.d" ${defines}
    DEPENDS resource_packer "${manifest}" ${ARG_DEPENDS}
    DEPFILE "${output}.d"
    COMMENT "Packing the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  # A blob of data, compiled on its own rather than with the code of a unity build.
  set_source_files_properties("${output}" TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_link_libraries(${target} PRIVATE framework)
endfunction()

# The address that the About box gives for contacting the program's makers. The default is an
# address at a domain reserved for examples; a build for release sets its own.
set(LINGVARO_CONTACT_EMAIL "lingvaro@example.org" CACHE STRING
    "Contact e-mail address shown in the About box")
if(NOT LINGVARO_CONTACT_EMAIL MATCHES "^[^@ \t\r\n\\\\{};]+@[^@ \t\r\n\\\\{};]+$")
  message(FATAL_ERROR "LINGVARO_CONTACT_EMAIL must be one e-mail address (name@domain)")
endif()

# lingvaro_link_program_resources(<target>)
# Links the translator's resources (resources/manifest.txt: icons, menu images, the string tables
# of the six interface languages) with the build values they name.
function(lingvaro_link_program_resources target)
  lingvaro_link_resources(${target}
    MANIFEST "${PROJECT_SOURCE_DIR}/resources/manifest.txt"
    DEFINES "CONTACT_EMAIL=${LINGVARO_CONTACT_EMAIL}")
endfunction()

# lingvaro_link_updater_resources(<target>)
# Links the updater's resources (resources/updater_manifest.txt: its window icon).
function(lingvaro_link_updater_resources target)
  lingvaro_link_resources(${target}
    MANIFEST "${PROJECT_SOURCE_DIR}/resources/updater_manifest.txt")
endfunction()
