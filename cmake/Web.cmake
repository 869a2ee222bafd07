# The browser build (configured with emcmake; scripts/web.sh drives it). The same layers as
# the native build, from the same folders, on libraries built for the browser into
# PR_WEB_DEPS by scripts/web-deps.sh; the page is hosts/web.
set(PR_WEB_DEPS "" CACHE PATH "prefix of the libraries built for the browser (scripts/web-deps.sh prints it)")
set(PR_WEB_ASSETS "" CACHE PATH "folder of the generated fonts/ and pictures/ the page ships (scripts/web.sh)")
if(NOT PR_WEB_DEPS OR NOT EXISTS "${PR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "PR_WEB_DEPS must name the prefix scripts/web-deps.sh built")
endif()

# Header-only pieces come from Debian's own packages; the sysroot does not see /usr/include.
set(PR_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${PR_WEB_SYSINC})
foreach(dir nlohmann fmt)
  if(NOT EXISTS ${PR_WEB_SYSINC}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${PR_WEB_SYSINC}/${dir} SYMBOLIC)
  endif()
endforeach()

# This standard library has coroutines only as <experimental/coroutine>: web/include has <coroutine>.
include_directories(BEFORE SYSTEM ${PR_SOURCE_DIR}/web/include)
include_directories(SYSTEM ${PR_WEB_DEPS}/include ${PR_WEB_SYSINC})
add_compile_definitions(FMT_HEADER_ONLY=1)
add_compile_options(-fexceptions)
# clang's warning for typeid(*handle), where the dereference is the point (g++ has no such warning).
add_compile_options(-Wno-potentially-evaluated-expression)
# clang-only too: an engine reference the ad blocks keep for later use.
add_compile_options(-Wno-unused-private-field)
add_link_options(-fexceptions)

set(PR_WEB_LIBS ${PR_WEB_DEPS}/lib)
add_library(web_deps INTERFACE)
target_link_libraries(web_deps INTERFACE
  ${PR_WEB_LIBS}/libSDL2_ttf.a ${PR_WEB_LIBS}/libSDL2_mixer.a ${PR_WEB_LIBS}/libharfbuzz.a
  ${PR_WEB_LIBS}/libfreetype.a ${PR_WEB_LIBS}/libfribidi.a ${PR_WEB_LIBS}/libpng.a ${PR_WEB_LIBS}/libz.a
  ${PR_WEB_LIBS}/libSDL2.a ${PR_WEB_LIBS}/libsqlite3.a)

# The engine: the page's fetch (WebClientFetch.cpp) stands in for the worker threads and
# the libcurl module, which stay out.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${PR_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX ".*/engine/web/(WebClient|WebClientThreads|WebTransport)\\.cpp$")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${PR_SOURCE_DIR})
target_link_libraries(engine PUBLIC web_deps)
target_compile_definitions(engine PUBLIC PR_APP_VERSION="${PROJECT_VERSION}" PR_PACKAGED_RESOURCES="/resources")

include(${PR_SOURCE_DIR}/cmake/Layers.cmake)

# What the page shares with the window host: drawing, fonts, sound, input.
set(WEB_HOST_SOURCES
  ${PR_SOURCE_DIR}/hosts/GameInstall.cpp ${PR_SOURCE_DIR}/hosts/DemoScene.cpp
  ${PR_SOURCE_DIR}/hosts/desktop/BidiText.cpp ${PR_SOURCE_DIR}/hosts/desktop/FontBook.cpp
  ${PR_SOURCE_DIR}/hosts/desktop/SceneDraw.cpp ${PR_SOURCE_DIR}/hosts/desktop/SdlRenderer.cpp
  ${PR_SOURCE_DIR}/hosts/desktop/TextureAtlas.cpp ${PR_SOURCE_DIR}/hosts/desktop/SdlAudio.cpp
  ${PR_SOURCE_DIR}/hosts/desktop/SoundSynth.cpp ${PR_SOURCE_DIR}/hosts/desktop/DesktopInput.cpp
  ${PR_SOURCE_DIR}/hosts/desktop/Screenshot.cpp
  ${PR_SOURCE_DIR}/hosts/desktop/EmojiAtlas.cpp
  ${PR_SOURCE_DIR}/hosts/headless/Recorder.cpp ${PR_SOURCE_DIR}/hosts/headless/Scan.cpp
  ${PR_SOURCE_DIR}/hosts/headless/Driver.cpp)
file(GLOB WEB_PAGE_SOURCES CONFIGURE_DEPENDS ${PR_SOURCE_DIR}/hosts/web/*.cpp)
add_executable(index ${WEB_HOST_SOURCES} ${WEB_PAGE_SOURCES})
set_target_properties(index PROPERTIES SUFFIX ".html")
target_include_directories(index PRIVATE ${PR_SOURCE_DIR})
target_compile_definitions(index PRIVATE PR_SOURCE_DIR="/")
target_link_libraries(index PRIVATE engine sdk contracts ads analytics remote game scenes idbfs.js)

# The page's files: the settings records, the fonts subset to the game's texts and the
# emoji pictures rendered at build time (not the fonts they come from).
set(WEB_PRELOAD "SHELL:--preload-file ${PR_SOURCE_DIR}/resources@/resources")
if(PR_WEB_ASSETS)
  list(APPEND WEB_PRELOAD "SHELL:--preload-file ${PR_WEB_ASSETS}@/assets")
endif()
# The page is linked again when a file it packs or its shell changes.
file(GLOB_RECURSE WEB_PACKED CONFIGURE_DEPENDS ${PR_SOURCE_DIR}/resources/* ${PR_WEB_ASSETS}/*)
set_property(TARGET index APPEND PROPERTY LINK_DEPENDS ${WEB_PACKED} ${PR_SOURCE_DIR}/hosts/web/shell.html)
set(PR_WEB_LIB_FUNCS ${CMAKE_BINARY_DIR}/library-funcs.json)
file(WRITE ${PR_WEB_LIB_FUNCS} "[\"\$autoResumeAudioContext\", \"\$dynCall\"]")
target_link_options(index PRIVATE
  ${WEB_PRELOAD}
  "SHELL:--shell-file ${PR_SOURCE_DIR}/hosts/web/shell.html"
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=1MB
  -sFETCH=1
  -sEXPORTED_FUNCTIONS=['_main','_pr_web_start','_pr_web_page_hidden','_pr_web_page_shown','_pr_web_sync_done','_pr_web_back','_pr_web_scan','_malloc','_free']
  -sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']
  # SDL's sound calls these page functions (named in a file: a $ would not survive the build tool).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PR_WEB_LIB_FUNCS})
