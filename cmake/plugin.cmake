# ombrix_plugin(<name> <product key> <effect sources...>)
#
# Builds <name>.so from the frame and the effect's sources. The plug-in leaves
# every host name undefined (the loader binds them to the host executable) and
# exports exactly first, last and run.
function(ombrix_plugin name product_key)
  add_library(${name} MODULE ${PROJECT_SOURCE_DIR}/frame/frame.cpp ${ARGN})
  target_compile_definitions(${name} PRIVATE PRODUCT_KEY=${product_key}ull)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE glm::glm)
  set(map ${PROJECT_SOURCE_DIR}/frame/exports.map)
  # The file's name is also its module name (soname) in the dynamic section.
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,-soname,${name}.so)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${OMBRIX_PLUGIN_DIR}
    LINK_DEPENDS ${map})
endfunction()
