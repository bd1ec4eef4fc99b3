# The page: zamborra.js, zamborra.wasm, zamborra.data (the assets, the rasterised art, the sounds and the
# fonts) and index.html, all in the build folder. ZAMBORRA_WEB_BUNDLE is the folder `make web` fills with
# the data package's tree (assets/, fonts/).
set(ZAMBORRA_WEB_BUNDLE "" CACHE PATH "Folder with the page's data (assets/ and fonts/)")
if(NOT IS_DIRECTORY "${ZAMBORRA_WEB_BUNDLE}/assets")
  message(FATAL_ERROR "ZAMBORRA_WEB_BUNDLE: ${ZAMBORRA_WEB_BUNDLE} has no assets/ (build it with `make web`)")
endif()
target_compile_definitions(engine_audio PUBLIC ZAMBORRA_AUDIO_CLIPS="/assets/audio")

set_target_properties(zamborra PROPERTIES SUFFIX ".js")
target_link_options(zamborra PRIVATE
  "SHELL:--preload-file ${ZAMBORRA_WEB_BUNDLE}/assets@/assets"
  "SHELL:--preload-file ${ZAMBORRA_WEB_BUNDLE}/fonts@/fonts"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=5242880
  -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_zamborra_ask']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','addRunDependency','removeRunDependency']")
set_property(TARGET zamborra APPEND PROPERTY LINK_DEPENDS "${ZAMBORRA_WEB_BUNDLE}/stamp")

configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
