# The browser program: brolt.js, brolt.wasm and brolt.data (the content,
# mounted at /res) in BROLT_WEB_OUT, beside the page.
set(BROLT_WEB_CONTENT "" CACHE PATH "The content folder (res) of a native build")
set(BROLT_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and the program go")

# libcurl's worker gives way to the browser's fetch.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/engine/net/CurlWorker.cpp
                            ${CMAKE_SOURCE_DIR}/src/engine/net/CurlLibrary.cpp PROPERTIES HEADER_FILE_ONLY ON)
target_sources(engine_net PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/FetchWorker.cpp)
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
list(REMOVE_ITEM web_sources ${CMAKE_SOURCE_DIR}/src/platform/web/FetchWorker.cpp)
target_sources(platform PRIVATE ${web_sources})
target_link_options(engine_net INTERFACE -sFETCH=1)

if(NOT IS_DIRECTORY "${BROLT_WEB_CONTENT}")
  message(FATAL_ERROR "BROLT_WEB_CONTENT='${BROLT_WEB_CONTENT}' is not the content folder of a native build")
endif()
set_target_properties(brolt PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${BROLT_WEB_OUT})
target_link_options(brolt PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=FS,ccall
  # What SDL's own JavaScript calls (in a file: CMake would double its '$').
  @${CMAKE_SOURCE_DIR}/web/sdl-link.rsp
  -sEXPORTED_FUNCTIONS=_main,_brolt_fullscreen_changed
  -sMODULARIZE=0 -sENVIRONMENT=web
  -lidbfs.js
  --preload-file "${BROLT_WEB_CONTENT}@/res"
  --exclude-file "*.content-stamp")
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${BROLT_WEB_CONTENT}/*)
set_property(TARGET brolt APPEND PROPERTY LINK_DEPENDS ${content_files})
# The page and its script beside the program, copied whenever they change.
set(page_outputs)
foreach(file index.html page.js page.css)
  add_custom_command(OUTPUT ${BROLT_WEB_OUT}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${BROLT_WEB_OUT}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_outputs ${BROLT_WEB_OUT}/${file})
endforeach()
add_custom_target(web_page ALL DEPENDS ${page_outputs})
add_dependencies(brolt web_page)
