# The browser build (emcmake cmake -DDRIVESIM_WEB_DEPS=...): the game alone, compiled with
# emscripten against SDL2, Bullet and SQLite built from Debian's sources (tools/web_deps.sh).
# Tests, benchmarks and fuzzers stay with the desktop build; the browser's are in tests/web/.
set(DRIVESIM_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The browser libraries' prefix")
set(web_include ${DRIVESIM_WEB_DEPS}/include)
set(web_lib ${DRIVESIM_WEB_DEPS}/lib)
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3)
  if(NOT EXISTS ${web_lib}/lib${lib}.a)
    message(FATAL_ERROR "lib${lib}.a is not in ${web_lib}: build the browser's libraries first (./play --web does)")
  endif()
endforeach()

# Exceptions for nlohmann-json; WebGL 2 is GL ES 3.0.
add_compile_options(-fexceptions -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

drivesim_sources(ENGINE_SRC engine/*.cpp)
list(FILTER ENGINE_SRC EXCLUDE REGEX "/engine/backends/")
drivesim_sources(BACKEND_SRC engine/backends/*.cpp)
drivesim_sources(PLATFORM_SRC platform/*.cpp)
drivesim_sources(GAME_SRC game/*.cpp)
drivesim_sources(APP_SRC app/*.cpp)
list(FILTER APP_SRC EXCLUDE REGEX "/app/main\\.cpp$")

# Debian's libstb holds stb's code for the desktop; here it is compiled with the game.
file(WRITE ${CMAKE_BINARY_DIR}/gen/stb_code.cpp
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
set_source_files_properties(${CMAKE_BINARY_DIR}/gen/stb_code.cpp PROPERTIES COMPILE_OPTIONS -w)
add_executable(drivesim ${ENGINE_SRC} ${BACKEND_SRC} ${PLATFORM_SRC} ${GAME_SRC} ${APP_SRC} ${CMAKE_BINARY_DIR}/gen/stb_code.cpp)
target_include_directories(drivesim PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(drivesim SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/web_compat ${web_include} ${web_include}/SDL2 ${web_include}/bullet ${web_include}/stb)
target_compile_definitions(drivesim PRIVATE DRIVESIM_ASSETS_DIR="/assets")
target_link_libraries(drivesim PRIVATE ${web_lib}/libSDL2.a ${web_lib}/libBulletDynamics.a
                      ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a ${web_lib}/libsqlite3.a idbfs.js)
set_target_properties(drivesim PROPERTIES SUFFIX ".js")
set(web_dir ${CMAKE_SOURCE_DIR}/web)
target_link_options(drivesim PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_FUNCTIONS=['_main','_drivesim_page_hidden','_drivesim_page_shown','_drivesim_frame_count','_drivesim_script']
  -sEXPORTED_RUNTIME_METHODS=['ccall','FS']
  --js-library ${CMAKE_SOURCE_DIR}/cmake/web_library.js
  -sMINIFY_HTML=0 -sENVIRONMENT=web
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets
  --use-preload-cache=0)

# The page around it: shell, manifest, icons, service worker, all beside the game's files.
# The packed assets are made at the link: a changed scene links again.
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET drivesim APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web_library.js ${asset_files})
file(GLOB web_files CONFIGURE_DEPENDS ${web_dir}/*)
add_custom_command(TARGET drivesim POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_files} $<TARGET_FILE_DIR:drivesim>
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_icons.py $<TARGET_FILE_DIR:drivesim>
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web_version.py $<TARGET_FILE_DIR:drivesim>
  VERBATIM)
