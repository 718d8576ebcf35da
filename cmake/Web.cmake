# The browser build's libraries (emscripten; scripts/web.sh or the "web"
# preset configures it): SDL2 built by web.sh, Dear ImGui and SQLite
# compiled here from Debian's sources, GLM, nlohmann-json and stb headers.
# Defines what the desktop build finds on the system, and the program's
# page settings (vexlings_web_program).
set(SDL2_SOURCE "" CACHE PATH "SDL2 source tree")
set(SDL2_BUILD "" CACHE PATH "SDL2 static build tree (libSDL2.a)")
set(IMGUI_SOURCE "" CACHE PATH "Dear ImGui source tree")
set(SQLITE_AMALGAMATION "" CACHE PATH "folder holding sqlite3.c and sqlite3.h")
set(HEADER_ONLY_INCLUDE "" CACHE PATH "folder linking to GLM, nlohmann-json and stb headers")
foreach(v SDL2_SOURCE SDL2_BUILD IMGUI_SOURCE SQLITE_AMALGAMATION HEADER_ONLY_INCLUDE)
  if(NOT IS_DIRECTORY "${${v}}")
    message(FATAL_ERROR "${v} is not a folder: \"${${v}}\" (scripts/web.sh sets them)")
  endif()
endforeach()

# Exceptions carry data errors up to a clean message, as on desktop.
set(WEB_FLAGS -fexceptions)
# The threaded variant runs world work on workers; it needs shared memory,
# which a page has only when cross-origin isolated. Every object (SDL2's
# too) must then be built with -pthread.
option(VEXLINGS_WEB_THREADS "Build the threaded variant (vexlings-mt)" OFF)
set(WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "where the game's .js, .wasm and .data go")
set(WEB_THREAD_LINK)
set(WEB_NAME vexlings)
if(VEXLINGS_WEB_THREADS)
  list(APPEND WEB_FLAGS -pthread)
  # Workers start ahead: a thread asked for mid-frame could not start until
  # the frame ends.
  set(WEB_THREAD_LINK -sPTHREAD_POOL_SIZE=4 -Wno-pthreads-mem-growth)
  set(WEB_NAME vexlings-mt)
endif()
add_compile_options(${WEB_FLAGS})
set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)

add_library(web_sdl2 STATIC IMPORTED)
set_target_properties(web_sdl2 PROPERTIES IMPORTED_LOCATION ${SDL2_BUILD}/libSDL2.a)
target_include_directories(web_sdl2 INTERFACE ${SDL2_SOURCE}/include
                           ${SDL2_BUILD}/include-config-release ${SDL2_BUILD}/include)

add_library(web_sqlite3 STATIC ${SQLITE_AMALGAMATION}/sqlite3.c)
target_include_directories(web_sqlite3 SYSTEM PUBLIC ${SQLITE_AMALGAMATION})
# One thread, no extensions: the stores need nothing more.
# Exclusive locking: the write-ahead log keeps its index in the heap and
# never maps a shared-memory file. Emscripten's pages are 64 KiB, so SQLite
# maps two 32 KiB index regions at once and unmaps them one by one; this
# emscripten's munmap refuses a partial unmap and returns with its lock still
# held, and in the threaded build the next mmap (the next store opened) then
# waits on that lock for ever. A page is one process: no other program
# shares its files' locks.
target_compile_definitions(web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                               SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0
                                               SQLITE_DEFAULT_LOCKING_MODE=1)
target_compile_options(web_sqlite3 PRIVATE -w)

file(GLOB IMGUI_SOURCES ${IMGUI_SOURCE}/imgui*.cpp)
add_library(web_imgui STATIC ${IMGUI_SOURCES} ${IMGUI_SOURCE}/backends/imgui_impl_sdl.cpp
                             ${IMGUI_SOURCE}/backends/imgui_impl_opengl3.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${IMGUI_SOURCE})
target_compile_definitions(web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(web_imgui PRIVATE -w)
target_link_libraries(web_imgui PUBLIC web_sdl2)

# The header-only libraries, stb's implementations, and what the game's own
# sources need from the web toolchain: its older libc++ gets the standard
# names from a shim header, and the coroutine header's old home warns.
add_library(web_headers STATIC ${WEB_DIR}/StbImplementation.c)
target_include_directories(web_headers SYSTEM PUBLIC ${HEADER_ONLY_INCLUDE} ${HEADER_ONLY_INCLUDE}/stb)
target_include_directories(web_headers BEFORE INTERFACE ${WEB_DIR}/include)
target_compile_options(web_headers INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>
  $<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${WEB_DIR}/include/LibraryCompat.h>)

# A tool of tools/ built for this machine, not the page (the include check,
# the icon painter); `var` gets the program's path.
find_program(VEXLINGS_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
function(vexlings_host_tool var name)
  set(program ${CMAKE_BINARY_DIR}/host/vexlings-${name})
  add_custom_command(OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${VEXLINGS_HOST_CXX} -std=c++20 -O1 -isystem ${HEADER_ONLY_INCLUDE}
            -isystem ${HEADER_ONLY_INCLUDE}/stb -o ${program} ${CMAKE_SOURCE_DIR}/tools/${name}.cpp
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/${name}.cpp
    COMMENT "Building tools/${name}.cpp for this machine")
  set(${var} ${program} PARENT_SCOPE)
endfunction()

set(VEXLINGS_SERVICES_DEPS web_headers web_sqlite3 web_imgui)
set(VEXLINGS_WINDOW_DEPS web_sdl2)

# The program as a page's script: WebGL 2, a growing heap, the content
# preloaded, saved keys on IndexedDB; the page beside it.
function(vexlings_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" OUTPUT_NAME ${WEB_NAME}
                                             RUNTIME_OUTPUT_DIRECTORY ${WEB_OUTPUT_DIR})
  target_link_libraries(${target} PRIVATE idbfs.js)
  target_link_options(${target} PRIVATE ${WEB_FLAGS}
    -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 ${WEB_THREAD_LINK}
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    # SDL's audio calls these from its own JavaScript (the emscripten SDL port
    # would ask for them itself); a file keeps their "$" away from make and sh.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library-functions.json
    --preload-file ${CMAKE_SOURCE_DIR}/content@/content)
  foreach(page index.html vexlings-page.js manifest.webmanifest service-worker.js)
    configure_file(${WEB_DIR}/${page} ${WEB_OUTPUT_DIR}/${page} COPYONLY)
  endforeach()
  # The web app's icons, drawn by the same tool as the desktop's.
  vexlings_host_tool(ICONGEN icongen)
  set(icons)
  foreach(size 192 512)
    set(png ${WEB_OUTPUT_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${png} COMMAND ${ICONGEN} ${size} ${png} DEPENDS ${ICONGEN}
                       COMMENT "Drawing the ${size} px web app icon")
    list(APPEND icons ${png})
  endforeach()
  add_custom_target(vexlings-web-icons ALL DEPENDS ${icons})
endfunction()
